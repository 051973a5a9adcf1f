#!/usr/bin/env bash
# Renders the Windows frames of frames.txt with the Windows snapshot tool
# under Wine, into windows/<name>.png beside this script: the pictures the
# native drawing layer is compared with. Run it again after a change to
# the Windows pictures (win.picture_checksums tells) or to frames.txt, and
# commit the result; the linux suite itself never needs Wine.
#   tests/linux/pictures/make-references.sh [win64 build dir, default build/win64]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
build=$(realpath "${1:-$root/build/win64}")
snapshot=$build/tools/orlivane-snapshot.exe
[ -x "$snapshot" ] || { echo "no $snapshot: build the win64 preset's orlivane-snapshot first" >&2; exit 1; }
cd "$root"
source scripts/wine-env
source scripts/xvfb-env
trap 'wine_server_stop; xvfb_stop' EXIT
xvfb_start 1920x1080x24
wine_server_start
mkdir -p "$here/windows"
n=0
while IFS= read -r line; do
  case "$line" in ''|'#'*) continue ;; esac
  eval "set -- $line"
  name=$1; shift
  scripts/wine-run 64 "$snapshot" "$@" --out "$here/windows/$name.png" >/dev/null
  n=$((n + 1))
done < "$here/frames.txt"
echo "made $n Windows frames in $here/windows"
