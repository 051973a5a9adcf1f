#!/usr/bin/env bash
# scripts/run as a newcomer runs it on a machine without a display: it must
# start its own X display before Wine and save a picture that shows the
# clock, not a black screen. The saver comes from this build tree, the Wine
# prefix is one of the test's own (kept between runs: making one costs
# seconds) and the picture goes to the test's folder.
#   run_script_test.sh <64-bit build tree> <work dir>
set -uo pipefail
tree=$1 work=$2
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
mkdir -p "$work"
shot=$work/screenshot.png
rm -f "$shot"

# A prefix shared with the running suite would reuse its Wine server, which
# shows windows on the suite's display, and scripts/run ends its server.
unset DISPLAY
export ORLIVANE_RUN_TREE=$tree ORLIVANE_RUN_SCREENSHOT=$shot ORLIVANE_WINEPREFIX=$work/wineprefix
start=$(date +%s)
"$root/scripts/run"
code=$?
echo "scripts/run took $(( $(date +%s) - start )) s and ended with $code"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
[ "$code" = 0 ] || fail "scripts/run ended with $code"
[ -f "$shot" ] || { echo "FAIL: no picture at $shot"; exit 1; }

read -r width height < <(identify -format '%w %h' "$shot")
[ "$width" = 1920 ] && [ "$height" = 1080 ] || fail "the picture is ${width}x$height, not the display's 1920x1080"
pixel() {
  convert "$shot" -alpha off -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:
}
cx=$((width / 2)) cy=$((height / 2))
[ "$(pixel 3 3)" = "255,255,255" ] || fail "the corner is $(pixel 3 3), not the white ground"
[ "$(pixel "$cx" "$cy")" = "0,0,0" ] || fail "the centre is $(pixel "$cx" "$cy"), not the black cap"
# The bezel: grey rings left and right of the dial, on the centre line, at
# 0.45 of the height from the centre (the dial fills about 0.92 of it).
ring=$((height * 45 / 100))
for x in $((cx - ring)) $((cx + ring)); do
  read -r r g b < <(pixel "$x" "$cy" | tr , ' ')
  { [ "$r" = "$g" ] && [ "$g" = "$b" ] && [ "$r" -gt 30 ] && [ "$r" -lt 200 ]; } \
    || fail "no grey bezel at $x,$cy: $r,$g,$b"
done
# In shares of the whole picture: mostly white ground and dial, grey
# bezel, and black numerals, ticks and hands.
read -r white grey black < <(convert "$shot" -alpha off -sample 192x108 -colorspace gray -depth 8 txt:- |
  awk -F'[()]' 'NR > 1 { v = $2 + 0; if (v >= 250) w++; else if (v <= 30) b++; else g++ }
               END { n = w + g + b; printf "%d %d %d\n", 100 * w / n, 100 * g / n, 1000 * b / n }')
echo "white $white %, grey $grey %, black $black per mille"
[ "$white" -ge 50 ] || fail "only $white % white"
[ "$grey" -ge 5 ] || fail "only $grey % grey"
[ "$black" -ge 5 ] || fail "only $black per mille black"
[ "$failures" = 0 ] && echo "scripts/run showed the clock without a display"
[ "$failures" = 0 ]
