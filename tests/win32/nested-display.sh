# Sourced by the tests that run Wine programs on a nested display of
# several monitors (xephyr_start in scripts/xvfb-env) inside the test
# display. Such a display gets the rig's own Wine prefix, beside the
# suite's and kept between runs (creating one costs 10-25 s), and a
# wineserver started after it: a wineserver shows nothing on a display
# other than the one it started on.
#   nested_up <screen...>   starts the display and Wine on it; DISPLAY names it
#   nested_down             ends both and gives the test display back
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
[ -n "${DISPLAY:-}" ] || { echo "FAIL: no DISPLAY to nest in (scripts/test starts Xvfb)"; exit 1; }
export ORLIVANE_WINEPREFIX="${WINEPREFIX:-$root/build/wineprefix}-twoscreens"
source "$root/scripts/wine-env"
source "$root/scripts/xvfb-env"
trap 'nested_down' EXIT

now_ms() { date +%s%3N; }

nested_up() {
  local start up
  start=$(now_ms)
  xephyr_start "$@" || { echo "FAIL: no nested display for $*"; return 1; }
  up=$(now_ms)
  wine_server_start
  echo "== $*: Xephyr up in $((up - start)) ms, Wine ready in $(($(now_ms) - up)) ms on $DISPLAY"
}

nested_down() {
  wine_server_stop
  wineserver -w 2>/dev/null || true
  xephyr_stop
}
