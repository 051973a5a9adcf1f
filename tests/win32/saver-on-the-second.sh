#!/usr/bin/env bash
# End to end with the clock running: orlivane.scr /s on the test display,
# screenshots about 100 ms after whole seconds of its clock, for several
# consecutive seconds; each must show the second it was taken in. The
# second shown is found by comparing the screenshot with the snapshot
# tool's frames of the candidate seconds.
#
# The saver's clock is the real one moved by a whole number of seconds
# (libfaketime's offset form, FAKETIME="+N"), so it keeps the real clock's
# fraction of a second and the test can aim at its seconds; the offset
# puts the run just before a change of minute, so the minute hand turns
# during it. (libfaketime's start-at form starts the fraction at .000 when
# the library starts in the last process of Wine's exec chain, which is
# not known from outside to better than the start-up time.)
#
# A capture is judged by when it really happened: the time before xwd
# starts and after it ends bracket the moment the screen was read. The
# picture may take 50 ms after a whole second to change, so the seconds
# allowed are those the clock showed somewhere in the bracket, and the
# previous one for any part of the bracket within 50 ms of a whole second.
#   saver-on-the-second.sh <32|64> <orlivane.scr> <orlivane-snapshot.exe> <work dir>
set -uo pipefail
bits=$1 scr=$2 snapshot=$3 work=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$(dirname "$0")/faketime.sh"
run="$here/../../scripts/wine-run"
mkdir -p "$work"
rm -f "$work"/*.xwd "$work"/*.bmp "$work"/*.rgb
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

[ -n "${DISPLAY:-}" ] || { echo "FAIL: no DISPLAY (scripts/test starts Xvfb)"; exit 1; }
for tool in xdotool xwd convert cmp; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool missing"; exit 1; }
done
faketime_ready

captures=6
margin_ms=50   # the picture may change up to this long after the whole second
aim_ms=100     # how long after the whole second each capture starts

"$run" "$bits" reg add 'HKLM\Software\Corvanta\Orlivane' /v 'Install path' /d 'C:\windows' /f "/reg:$bits" >/dev/null 2>&1
# The default settings, the second hand among them, for the saver and the
# snapshot tool alike.
"$run" "$bits" reg delete 'HKCU\Software\Corvanta\Orlivane' /f >/dev/null 2>&1

now_ns() { date +%s%N; }
winpath() { printf 'Z:%s' "$1" | tr / '\\'; }

# The saver's clock starts at second 54 of a minute, on a fixed day: the
# first captures come a second or two later, the minute turns after a few.
offset=$(( $(date -d '2027-03-04 10:09:54' +%s) - $(date +%s) ))

xdotool mousemove 10 10
FAKETIME="+$offset" DONT_FAKE_MONOTONIC=1 NO_FAKE_STAT=1 LD_PRELOAD="$faketime_preload" "$run" "$bits" "$scr" /s \
  2>"$work/saver-stderr.txt" &
pid=$!
trap 'kill $pid 2>/dev/null' EXIT

# Waits until a window named Orlivane is mapped and its first frame (the
# dial's white ground) is on the screen.
started=no
for i in $(seq 1 100); do
  if xdotool search --onlyvisible --name '^Orlivane$' >/dev/null 2>&1; then
    xwd -root -silent -out "$work/first.xwd"
    [ "$(convert "$work/first.xwd" -format '%[hex:p{3,3}]' info:)" = FFFFFF ] && { started=yes; break; }
  fi
  sleep 0.1
done
[ $started = yes ] || { fail "no full-screen clock appeared"; exit 1; }

# Captures at aim_ms after consecutive whole seconds of the saver's clock,
# which has the real clock's fraction. A capture that ends too late for the
# next one waits for the second after.
declare -a shot_start shot_end
next=$(( $(now_ns) / 1000000000 + 1 ))
for k in $(seq 1 "$captures"); do
  target_ns=$(( next * 1000000000 + aim_ms * 1000000 ))
  wait_ns=$(( target_ns - $(now_ns) ))
  if [ "$wait_ns" -lt 0 ]; then
    next=$(( $(now_ns) / 1000000000 + 1 ))
    target_ns=$(( next * 1000000000 + aim_ms * 1000000 ))
    wait_ns=$(( target_ns - $(now_ns) ))
  fi
  sleep "$(printf '%d.%09d' $((wait_ns / 1000000000)) $((wait_ns % 1000000000)))"
  shot_start[$k]=$(now_ns)
  xwd -root -silent -out "$work/shot$k.xwd"
  shot_end[$k]=$(now_ns)
  next=$(( next + 1 ))
done
xdotool key space
for i in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
wait "$pid"
code=$?
[ "$code" = 0 ] && pass "a key ends the running saver with exit code 0" || fail "after a key: exit $code"
trap - EXIT

# The frame the saver shows at real second s (in the saver's clock).
frame_of() {
  local s=$1 out="$work/frame-$1.rgb"
  if [ ! -f "$out" ]; then
    local when=$(( s + offset ))
    "$run" "$bits" "$snapshot" --size "$(xdotool getdisplaygeometry | tr ' ' x)" \
      --date "$(date -d "@$when" +%Y-%m-%d)" --time "$(date -d "@$when" +%H:%M:%S)" \
      --out "$(winpath "$work/frame-$s.bmp")" >/dev/null || fail "the snapshot tool made no frame for $s"
    convert "$work/frame-$s.bmp" -alpha off -depth 8 "rgb:$out"
  fi
  echo "$out"
}
clock_text() { date -d "@$(( $1 + offset ))" +%H:%M:%S; }

judged=0 sure=0 minute_turn=no
for k in $(seq 1 "$captures"); do
  a=${shot_start[$k]} b=${shot_end[$k]}
  # Seconds allowed anywhere in [a, b]: from the one shown 50 ms into a
  # to the one that began before b.
  first=$(( (a - margin_ms * 1000000) / 1000000000 ))
  last=$(( b / 1000000000 ))
  convert "$work/shot$k.xwd" -alpha off -depth 8 "rgb:$work/shot$k.rgb"
  shown=""
  for s in $(seq $((first - 1)) $((last + 1))); do
    if cmp -s "$work/shot$k.rgb" "$(frame_of "$s")"; then shown=$s; break; fi
  done
  phase_a=$(( (a / 1000000) % 1000 )) span=$(( (b - a) / 1000000 ))
  where="capture $k read the screen between $phase_a and $((phase_a + span)) ms into $(clock_text $((a / 1000000000)))"
  if [ -z "$shown" ]; then
    fail "$where: it equals none of the frames from $(clock_text $((first - 1))) to $(clock_text $((last + 1)))"
    continue
  fi
  judged=$((judged + 1))
  [ "$first" = "$last" ] && sure=$((sure + 1))
  [ "$(clock_text "$shown" | cut -c7-8)" = 00 ] && minute_turn=yes
  if [ "$shown" -ge "$first" ] && [ "$shown" -le "$last" ]; then
    pass "$where: it shows $(clock_text "$shown")"
  else
    fail "$where: it shows $(clock_text "$shown"), allowed $(clock_text "$first") to $(clock_text "$last")"
  fi
done
echo "$judged of $captures captures matched a frame; for $sure of them one second only was allowed"
[ "$minute_turn" = yes ] && pass "the minute turned during the run" || echo "note: no capture fell on second 00"
[ "$failures" = 0 ] && echo "all running-clock checks passed" || echo "$failures running-clock checks failed"
[ "$failures" = 0 ]
