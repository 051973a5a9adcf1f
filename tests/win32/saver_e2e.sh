#!/usr/bin/env bash
# End to end on the X display: orlivane.scr /s shows the clock, ends on a
# key sent with xdotool, survives a 10-pixel mouse move and ends on an
# 11-pixel one, survives a slow drift and ends on a hand's movement in
# small steps; through the preview host the preview paints a reduced clock
# and ends within a second of the host's window going away.
#   saver_e2e.sh <32|64> <orlivane.scr> <orlivane-previewhost.exe> <work dir>
set -uo pipefail
bits=$1 scr=$2 host=$3 work=$4
here=$(cd "$(dirname "$0")" && pwd)
run="$here/../../scripts/wine-run"
mkdir -p "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

[ -n "${DISPLAY:-}" ] || { echo "FAIL: no DISPLAY (scripts/test starts Xvfb)"; exit 1; }
command -v xdotool >/dev/null || { echo "FAIL: xdotool missing"; exit 1; }

"$run" "$bits" reg add 'HKLM\Software\Corvanta\Orlivane' /v 'Install path' /d 'C:\windows' /f "/reg:$bits" >/dev/null 2>&1

source "$(dirname "$0")/saver-process.sh"

pixel() {  # pixel colour of an image at x,y as r,g,b
  convert "$1" -alpha off -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}
screen_size() { xdotool getdisplaygeometry; }
# The window is mapped before its first frame is drawn, which takes a
# while on a loaded machine: waits (10 s at most) for the dial's white
# ground, the screen left in $work/fullscreen.png.
wait_first_frame() {
  local i
  for i in $(seq 1 40); do
    sleep 0.25
    import -window root "$work/fullscreen.png"
    [ "$(pixel "$work/fullscreen.png" 3 3)" = "255,255,255" ] && return 0
  done
  return 1
}

# --- full screen, ended by a key
xdotool mousemove 500 500
"$run" "$bits" "$scr" /s &
pid=$!
if wait_window >/dev/null; then
  wait_first_frame
  read -r width height < <(screen_size)
  [ "$(pixel "$work/fullscreen.png" 3 3)" = "255,255,255" ] && pass "full screen: white ground at the corner" \
    || fail "full screen: corner is $(pixel "$work/fullscreen.png" 3 3)"
  cx=$((width / 2)) cy=$((height / 2))
  [ "$(pixel "$work/fullscreen.png" "$cx" "$cy")" = "0,0,0" ] && pass "full screen: black cap at the centre" \
    || fail "full screen: centre is $(pixel "$work/fullscreen.png" "$cx" "$cy")"
  xdotool key space
  wait_exit "$pid" 50
  [ "$code" = 0 ] && pass "a key ends the saver with exit code 0" || fail "after a key: $code"
else
  fail "no full-screen window appeared"
fi
kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null

# --- mouse: 10 pixels drift, 11 close
xdotool mousemove 500 500
"$run" "$bits" "$scr" /s &
pid=$!
if wait_window >/dev/null; then
  sleep 1
  xdotool mousemove_relative -- 10 0
  sleep 0.3
  xdotool mousemove_relative -- 0 10
  sleep 0.7
  wait_exit "$pid" 3
  [ "$code" = running ] && pass "moves of 10 pixels do not end the saver" || fail "a 10-pixel move ended it ($code)"
  xdotool mousemove_relative -- 11 0
  wait_exit "$pid" 50
  [ "$code" = 0 ] && pass "a move of 11 pixels ends the saver with exit code 0" || fail "after 11 pixels: $code"
else
  fail "no full-screen window appeared for the mouse test"
fi
kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null

# --- mouse: a slow drift goes on, a hand's movement in small steps ends it
# A drift of two 6-pixel moves 1.2 s apart (the minute of drift is the core
# test's), then 300 x 200 pixels in 0.8 s in steps of 3 x 2 pixels, as a
# mouse reports a hand's movement. Moves that come while the window is
# busy reach it as one WM_MOUSEMOVE, the last of them: the drift starts
# once the first frame is drawn.
xdotool mousemove 500 500
"$run" "$bits" "$scr" /s &
pid=$!
if wait_window >/dev/null && wait_first_frame; then
  xdotool mousemove_relative -- 6 0
  sleep 1.2
  xdotool mousemove_relative -- 6 0
  wait_exit "$pid" 3
  [ "$code" = running ] && pass "a slow drift does not end the saver" || fail "a slow drift ended it ($code)"
  hand=()
  for i in $(seq 1 100); do hand+=(mousemove_relative 3 2 sleep 0.008); done
  xdotool "${hand[@]}"
  wait_exit "$pid" 50
  [ "$code" = 0 ] && pass "a hand's movement in 3 x 2-pixel steps ends the saver with exit code 0" \
    || fail "after a hand's movement in small steps: $code"
else
  fail "no full-screen window appeared for the drift test"
fi
kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null

# --- preview through the preview host
winpath() { printf 'Z:%s' "$1" | tr / '\\'; }
rm -f "$work/preview.bmp"
host_out=$("$run" "$bits" "$host" --scr "$(winpath "$scr")" --size 152x112 --delay 2000 \
  --shot "$(winpath "$work/preview.bmp")" --close-after 200 --timeout 1000 2>&1)
host_code=$?
echo "$host_out"
# Wine does not show a child window that another process owns, so the
# picture on the screen stays the host's background; the host reports the
# child it found instead, and the preview's painting is probed in-process by
# the saver window's own tests.
grep -q 'preview child 152x112' <<<"$host_out" && pass "the preview is a 152x112 child of the host" \
  || fail "no 152x112 preview child reported"
grep -q 'exit code 0' <<<"$host_out" && [ "$host_code" = 0 ] \
  && pass "destroying the host ends the preview within one second, exit code 0" \
  || fail "preview end: host exit $host_code"

[ "$failures" = 0 ] && echo "all end-to-end checks passed" || echo "$failures end-to-end checks failed"
[ "$failures" = 0 ]
