#!/usr/bin/env bash
# xscreensaver runs the installed hack. The build's install rule is run into
# a private prefix (the layout Debian's xscreensaver reads under /usr:
# libexec/xscreensaver/orlivane and share/xscreensaver/config/orlivane.xml);
# every argument the settings file can pass is one the program takes; then
# xscreensaver, on a private Xvfb with a configuration that names only this
# hack, is made to blank the screen, runs "orlivane --root" in its window,
# and the screen shows the dial.
# xscreensaver refuses to run hacks as root, so as root the daemon runs as
# the user nobody.
#   xscreensaver-test.sh <build dir>
set -euo pipefail
build=$1
work=$(mktemp -d /tmp/orlivane-xss.XXXXXX)
xvfb_pid="" daemon_pid=""
cleanup() {
  if [ -n "$daemon_pid" ]; then
    as_user env DISPLAY="$DISPLAY" HOME="$work/home" xscreensaver-command -exit >/dev/null 2>&1 || true
    sleep 0.5
    kill "$daemon_pid" 2>/dev/null || true
    wait "$daemon_pid" 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*"; [ -f "$work/daemon.log" ] && tail -n 20 "$work/daemon.log"; exit 1; }

as_user() {
  if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
  else
    "$@"
  fi
}

# --- the install rule ------------------------------------------------------------
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
hack=$prefix/libexec/xscreensaver/orlivane
config=$prefix/share/xscreensaver/config/orlivane.xml
[ -x "$hack" ] || fail "the install rule put no program at libexec/xscreensaver/orlivane"
[ -f "$config" ] || fail "the install rule put no settings file at share/xscreensaver/config/orlivane.xml"
chmod -R a+rX "$work"
echo "installed: $hack, $config"

# --- the settings file -------------------------------------------------------------
# Well-formed, named after the program, and each argument it can pass
# accepted: the program checks the options before --help and ends with 0.
python3 - "$config" >"$work/args" <<'EOF' || fail "orlivane.xml is not a well-formed xscreensaver settings file"
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
assert root.tag == "screensaver" and root.get("name") == "orlivane", "the hack's name"
samples = {"text": "Zeit", "font": "DejaVu Sans"}
for e in root.iter():
    if e.get("arg-set"):
        print(e.get("arg-set"))
    if e.tag == "command":
        print(e.get("arg"))
    if e.tag == "string":
        print(e.get("arg").replace("%", samples[e.get("id")]))
EOF
checked=0
while IFS= read -r words; do
  # shellcheck disable=SC2086  # one option and its value, split as the shell would
  set -- $words
  if [ "$1" = "--font" ]; then set -- --font "${words#--font }"; fi
  "$hack" "$@" --help >/dev/null 2>"$work/err" || fail "the program refuses '$words': $(cat "$work/err")"
  checked=$((checked + 1))
done <"$work/args"
[ "$checked" -ge 10 ] || fail "only $checked arguments in orlivane.xml"
echo "orlivane.xml: $checked arguments, each accepted"

# --- xscreensaver --------------------------------------------------------------------
number_file=$work/display
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$number_file" </dev/null >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do [ -s "$number_file" ] && break; sleep 0.05; done
[ -s "$number_file" ] || fail "Xvfb did not start"
export DISPLAY=":$(tr -dc 0-9 <"$number_file")"

mkdir -p "$work/home"
cat >"$work/home/.xscreensaver" <<'EOF'
timeout:	1:00:00
cycle:		0
lock:		False
fade:		False
unfade:		False
splash:		False
mode:		one
selected:	0
programs:	orlivane --root \n
EOF
chmod -R a+rwX "$work/home"
as_user env DISPLAY="$DISPLAY" HOME="$work/home" PATH="$prefix/libexec/xscreensaver:$PATH" \
  xscreensaver -no-splash -verbose >"$work/daemon.log" 2>&1 &
daemon_pid=$!
# The daemon is up when it answers; on a busy machine that can take many
# seconds, so the wait ends on its answer, on its death, or after a minute.
ready=0
deadline=$((SECONDS + 60))
while [ "$SECONDS" -lt "$deadline" ]; do
  if as_user env DISPLAY="$DISPLAY" HOME="$work/home" xscreensaver-command -version >/dev/null 2>&1; then ready=1; break; fi
  kill -0 "$daemon_pid" 2>/dev/null || fail "xscreensaver ended before it answered"
  sleep 0.2
done
[ "$ready" = 1 ] || fail "xscreensaver did not answer xscreensaver-command -version within 60 s"
as_user env DISPLAY="$DISPLAY" HOME="$work/home" xscreensaver-command -activate >/dev/null 2>&1 ||
  fail "xscreensaver-command -activate failed"

# The 1024 x 768 clock: faceRadius 364 around (512, 384). Dial white
# between the tick circle and the bezel (radius 0.845), the bezel's middle
# ring grey (radius 0.93), at the angles given.
pixel() { convert "$work/shot.png" -format "%[fx:int(255*p{$1,$2}.r)] %[fx:int(255*p{$1,$2}.g)] %[fx:int(255*p{$1,$2}.b)]" info:; }
at() { awk -v r="$1" -v d="$2" 'BEGIN { t = d * 3.14159265 / 180; printf "%d %d", 512 + r * 364 * sin(t), 384 - r * 364 * cos(t) }'; }
shows_clock() {
  import -window root "$work/shot.png" 2>/dev/null || return 1
  local deg x y rgb
  for deg in 20 110 200 290; do
    read -r x y < <(at 0.845 "$deg")
    rgb=$(pixel "$x" "$y")
    [ "$rgb" = "255 255 255" ] || return 1
  done
  for deg in 45 135 225 315; do
    read -r x y < <(at 0.93 "$deg")
    read -r r g b < <(pixel "$x" "$y")
    [ "$r" -ge 40 ] && [ "$r" -le 200 ] && [ "$r" = "$g" ] && [ "$g" = "$b" ] || return 1
  done
}
shown=0
for _ in $(seq 1 40); do
  if shows_clock; then shown=1; break; fi
  sleep 0.25
done
[ "$shown" = 1 ] || fail "the screen does not show the clock (last screenshot: $(pixel 512 60))"
grep -q 'orlivane --root' "$work/daemon.log" || fail "xscreensaver's log names no run of orlivane --root"
echo "xscreensaver ran 'orlivane --root' from the installed hack directory, and the screen shows the clock"
