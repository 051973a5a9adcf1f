#!/usr/bin/env bash
# Runs the monitor probe on nested displays of two monitors (xephyr_start
# in scripts/xvfb-env) inside the test display: side by side, and with the
# primary on the right so that the other one has negative x. Each display
# gets the rig's own Wine prefix and a wineserver started after it, since
# a wineserver shows nothing on a display other than its own.
#   monitors-rig.sh <32|64> <monitors_probe_test.exe>
set -uo pipefail
bits=$1 probe=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
[ -n "${DISPLAY:-}" ] || { echo "FAIL: no DISPLAY to nest in (scripts/test starts Xvfb)"; exit 1; }

# Beside the suite's prefix, made once and kept: creating one costs 10-25 s.
export ORLIVANE_WINEPREFIX="${WINEPREFIX:-$root/build/wineprefix}-twoscreens"
source "$root/scripts/wine-env"
source "$root/scripts/xvfb-env"
trap 'wine_server_stop; xephyr_stop' EXIT

now_ms() { date +%s%3N; }
failures=0
# probe_on <expected monitors> <screen...>
probe_on() {
  local expected=$1; shift
  local start up
  start=$(now_ms)
  xephyr_start "$@" || { echo "FAIL: no nested display for $*"; failures=$((failures + 1)); return; }
  up=$(now_ms)
  wine_server_start
  echo "== $*: Xephyr up in $((up - start)) ms, Wine ready in $(($(now_ms) - up)) ms on $DISPLAY"
  if ! ORLIVANE_EXPECT_MONITORS=$expected "$root/scripts/wine-run" "$bits" "$probe"; then
    echo "FAIL: the probe on $*"
    failures=$((failures + 1))
  fi
  wine_server_stop
  wineserver -w 2>/dev/null || true
  xephyr_stop
}

probe_on "0,0,1280,1024;1280,0,1024,768" 1280x1024 1024x768
probe_on "0,0,1280,1024;-1024,0,1024,768" 1280x1024@1024,0 1024x768@0,0
[ "$failures" -eq 0 ] || exit 1
echo "ok: two monitors, both layouts"
