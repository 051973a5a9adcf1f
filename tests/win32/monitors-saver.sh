#!/usr/bin/env bash
# The built saver full screen on nested displays of two monitors
# (nested-display.sh): side by side, and with the primary on the right so
# that the other monitor has negative x. On each: one window covers both
# monitors; each monitor's part of the screen equals, pixel for pixel, the
# snapshot tool's frame at that monitor's size, at the same frozen time
# (minute 7: the caption on the primary only) and with the same settings;
# a key ends the saver with exit code 0; with the pointer on the second
# monitor, moves of 10 pixels leave it running and one of 11 ends it.
#   monitors-saver.sh <32|64> <orlivane.scr> <orlivane-snapshot.exe> <work dir>
set -uo pipefail
bits=$1 scr=$2 snapshot=$3 work=$4
source "$(dirname "$0")/nested-display.sh"
source "$(dirname "$0")/faketime.sh"
source "$(dirname "$0")/saver-process.sh"
run="$root/scripts/wine-run"
mkdir -p "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

for tool in xdotool xwd convert compare cmp; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool missing"; exit 1; }
done
faketime_ready

# Frozen at minute 7, so the primary shows the caption. The date line is on,
# so the date reaches the picture too.
frozen_date=2026-03-04 frozen_time=10:07:30
settings=(--color 0x2060C0 --font Goodfish --seconds normal --logo date --text QUARTZ)

winpath() { printf 'Z:%s' "$1" | tr / '\\'; }

# The saver reads its settings from the registry of this prefix; the
# snapshot tool is given the same ones on its command line.
registry_ready() {
  "$run" "$bits" reg add 'HKLM\Software\Corvanta\Orlivane' /v 'Install path' /d 'C:\windows' /f "/reg:$bits" \
    >/dev/null 2>&1
  local key='HKCU\Software\Corvanta\Orlivane'
  "$run" "$bits" reg add "$key" /v 'Color of markers' /t REG_DWORD /d 0x2060C0 /f >/dev/null 2>&1
  "$run" "$bits" reg add "$key" /v 'Show seconds' /t REG_DWORD /d 1 /f >/dev/null 2>&1
  "$run" "$bits" reg add "$key" /v 'Show logo' /t REG_DWORD /d 1 /f >/dev/null 2>&1
  "$run" "$bits" reg add "$key" /v 'Logo text' /d QUARTZ /f >/dev/null 2>&1
  "$run" "$bits" reg add "$key" /v 'Name of font' /d Goodfish /f >/dev/null 2>&1
}

start_saver() {
  FAKETIME="$frozen_date $frozen_time" DONT_FAKE_MONOTONIC=1 NO_FAKE_STAT=1 LD_PRELOAD="$faketime_preload" \
    "$run" "$bits" "$scr" /s 2>>"$work/saver-stderr.txt" &
  pid=$!
}

stop_saver() {
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

# Raw RGB of region WxH+X+Y of image $1 into $2; without a region, all of it.
raw_rgb() {
  if [ -n "${3:-}" ]; then convert "$1" -alpha off -crop "$3" +repage -depth 8 "rgb:$2"
  else convert "$1" -alpha off -depth 8 "rgb:$2"; fi
}
# Pixels of region WxH+X+Y of image $1 that differ from image $2.
differing_pixels() {
  convert "$1" -alpha off -crop "$3" +repage "$work/region.ppm"
  compare -metric AE "$work/region.ppm" "$2" null: 2>&1
}

# check_layout <name> <joint WxH> <primary WxH+X+Y> <second WxH+X+Y> <pointer on the second: X Y> <screen...>
# Regions and pointer are in X coordinates of the nested display, whose
# top-left is the virtual screen's top-left.
check_layout() {
  local name=$1 screen=$2 primary=$3 second=$4 pointer=$5; shift 5
  nested_up "$@" || { failures=$((failures + 1)); return; }
  registry_ready
  local layout_start
  layout_start=$(now_ms)
  local -A refs=()
  local region size caption
  for region in "$primary" "$second"; do
    size=${region%%+*}
    [ "$region" = "$primary" ] && caption=on || caption=off
    refs[$region]="$work/$name-$size-caption-$caption.bmp"
    "$run" "$bits" "$snapshot" --size "$size" --date "$frozen_date" --time "$frozen_time" "${settings[@]}" \
      --caption "$caption" --out "$(winpath "${refs[$region]}")" >/dev/null \
      || fail "$name: the snapshot tool made no $size frame"
  done

  # --- the picture, then a key
  read -r px py <<<"$pointer"
  xdotool mousemove "$px" "$py"
  start_saver
  local id
  if id=$(wait_window); then
    local geometry
    geometry=$(xdotool getwindowgeometry "$id" | tr -d '\n ')
    local want="Window${id}Position:0,0(screen:0)Geometry:$screen"
    [ "$geometry" = "$want" ] && pass "$name: one window covers both monitors, $screen from the top-left corner" \
      || fail "$name: window $geometry, want $want"
    # The window is mapped before its first frame: wait for both clocks.
    local shot="$work/$name-screen.xwd" i same1 same2
    raw_rgb "${refs[$primary]}" "$work/ref1.rgb"
    raw_rgb "${refs[$second]}" "$work/ref2.rgb"
    for i in $(seq 1 40); do
      same1=no same2=no
      xwd -root -silent -out "$shot"
      raw_rgb "$shot" "$work/got1.rgb" "$primary"
      raw_rgb "$shot" "$work/got2.rgb" "$second"
      cmp -s "$work/got1.rgb" "$work/ref1.rgb" && same1=yes
      cmp -s "$work/got2.rgb" "$work/ref2.rgb" && same2=yes
      [ $same1 = yes ] && [ $same2 = yes ] && break
      sleep 0.1
    done
    [ $same1 = yes ] && pass "$name: the primary ($primary) equals the snapshot frame with the caption" \
      || fail "$name: the primary ($primary) differs from the snapshot frame in $(differing_pixels "$shot" "${refs[$primary]}" "$primary") pixels ($shot)"
    [ $same2 = yes ] && pass "$name: the second monitor ($second) equals the snapshot frame without the caption" \
      || fail "$name: the second monitor ($second) differs from the snapshot frame in $(differing_pixels "$shot" "${refs[$second]}" "$second") pixels ($shot)"
    xdotool key space
    wait_exit "$pid" 50
    [ "$code" = 0 ] && pass "$name: a key ends the saver with exit code 0" || fail "$name: after a key: $code"
  else
    fail "$name: no full-screen window appeared"
  fi
  stop_saver

  # --- the mouse on the second monitor: 10 pixels drift, 11 close. The
  # saver takes its reference point when it is created.
  xdotool mousemove "$px" "$py"
  start_saver
  if wait_window >/dev/null; then
    sleep 0.5
    xdotool mousemove_relative -- 10 0
    sleep 0.3
    xdotool mousemove_relative -- 0 -10
    sleep 0.5
    wait_exit "$pid" 2
    [ "$code" = running ] && pass "$name: moves of 10 pixels on the second monitor leave the saver running" \
      || fail "$name: a 10-pixel move on the second monitor ended it ($code)"
    xdotool mousemove_relative -- -11 0
    wait_exit "$pid" 50
    [ "$code" = 0 ] && pass "$name: a move of 11 pixels on the second monitor ends it with exit code 0" \
      || fail "$name: after 11 pixels on the second monitor: $code"
  else
    fail "$name: no full-screen window appeared for the mouse test"
  fi
  stop_saver
  echo "   $name checked in $(($(now_ms) - layout_start)) ms after the display was up"
  nested_down
}

# Wine makes the first screen the primary at (0, 0).
check_layout side-by-side 2304x1024 1280x1024+0+0 1024x768+1280+0 "1700 400" 1280x1024 1024x768
check_layout primary-right 2304x1024 1280x1024+1024+0 1024x768+0+0 "500 400" 1280x1024@1024,0 1024x768@0,0

[ "$failures" = 0 ] && echo "all two-monitor checks passed" || echo "$failures two-monitor checks failed"
[ "$failures" = 0 ]
