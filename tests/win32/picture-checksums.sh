#!/usr/bin/env bash
# Renders every frame listed in frames.txt with the snapshot tool (as 24-bit
# BMP, which carries nothing but the pixels) and compares each file's
# SHA-256 with the one kept beside the table. A reworked renderer must give
# the same bytes for all of them.
#   picture-checksums.sh <emulator-bits> <snapshot.exe> <frames.txt> <sums.txt> [--write]
# --write records the sums instead of checking them.
set -euo pipefail
bits=$1 snapshot=$2 frames=$3 sums=$4 mode=${5:-check}
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

n=0
while IFS= read -r line; do
  case "$line" in ''|'#'*) continue ;; esac
  n=$((n + 1))
  # shellcheck disable=SC2086  # the options are words without spaces
  if ! "$here/scripts/wine-run" "$bits" "$snapshot" $line --out "$work/f$n.bmp" >"$work/run.txt" 2>&1; then
    # A Wine process now and then fails to start on a loaded machine; the
    # frame is rendered once more, and a second failure is the tool's own.
    echo "the snapshot of '$line' failed once ($(head -c 300 "$work/run.txt")); again"
    "$here/scripts/wine-run" "$bits" "$snapshot" $line --out "$work/f$n.bmp" >"$work/run.txt" 2>&1 ||
      { echo "FAILED: the snapshot tool failed for '$line': $(head -c 300 "$work/run.txt")"; exit 1; }
  fi
  echo "$(sha256sum < "$work/f$n.bmp" | cut -d' ' -f1) $line" >> "$work/got.txt"
done < "$frames"
[ "$n" -ge 30 ] || { echo "only $n frames in $frames"; exit 1; }

if [ "$mode" = --write ]; then
  cp "$work/got.txt" "$sums"
  echo "recorded $n checksums in $sums"
  exit 0
fi
if ! diff -u "$sums" "$work/got.txt"; then
  echo "FAILED: frames differ from the recorded pictures (lines marked + above)"
  exit 1
fi
echo "all $n frames equal the recorded pictures"
