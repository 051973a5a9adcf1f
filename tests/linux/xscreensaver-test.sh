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
source "$(dirname "$0")/screen-check.sh"
daemon_pid=""
cleanup() {
  if [ -n "$daemon_pid" ]; then
    as_user env DISPLAY="$DISPLAY" HOME="$work/home" xscreensaver-command -exit >/dev/null 2>&1 || true
    sleep 0.5
    kill "$daemon_pid" 2>/dev/null || true
    wait "$daemon_pid" 2>/dev/null || true
  fi
  private_xvfb_stop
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
# accepted: the program reads the options before --help, ends with 0 and
# warns about none of them.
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
  # A value it does not know would only be a warning: there must be none.
  [ ! -s "$work/err" ] || fail "the program warns about '$words': $(cat "$work/err")"
  checked=$((checked + 1))
done <"$work/args"
[ "$checked" -ge 10 ] || fail "only $checked arguments in orlivane.xml"
echo "orlivane.xml: $checked arguments, each accepted"

# --- xscreensaver --------------------------------------------------------------------
private_xvfb_start "$work" || fail "Xvfb did not start"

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

shown=0
for _ in $(seq 1 40); do
  if screen_shows_clock "$work/shot.png"; then shown=1; break; fi
  sleep 0.25
done
[ "$shown" = 1 ] || fail "the screen does not show the clock (last screenshot: $(screen_pixel "$work/shot.png" 512 60))"
grep -q 'orlivane --root' "$work/daemon.log" || fail "xscreensaver's log names no run of orlivane --root"
echo "xscreensaver ran 'orlivane --root' from the installed hack directory, and the screen shows the clock"
