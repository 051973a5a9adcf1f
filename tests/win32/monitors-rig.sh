#!/usr/bin/env bash
# Runs the monitor probe on nested displays of two monitors (nested-display.sh)
# inside the test display: side by side, and with the primary on the right
# so that the other one has negative x.
#   monitors-rig.sh <32|64> <monitors_probe_test.exe>
set -uo pipefail
bits=$1 probe=$2
source "$(dirname "$0")/nested-display.sh"

failures=0
# probe_on <expected monitors> <screen...>
probe_on() {
  local expected=$1; shift
  nested_up "$@" || { failures=$((failures + 1)); return; }
  if ! ORLIVANE_EXPECT_MONITORS=$expected "$root/scripts/wine-run" "$bits" "$probe"; then
    echo "FAIL: the probe on $*"
    failures=$((failures + 1))
  fi
  nested_down
}

probe_on "0,0,1280,1024;1280,0,1024,768" 1280x1024 1024x768
probe_on "0,0,1280,1024;-1024,0,1024,768" 1280x1024@1024,0 1024x768@0,0
[ "$failures" -eq 0 ] || exit 1
echo "ok: two monitors, both layouts"
