#!/usr/bin/env bash
# Silent install and uninstall of orlivane-setup.exe in a Wine prefix made
# fresh for this run (never the shared test prefix: the setup writes into
# the system folders and HKLM), checked from inside by installer_checks;
# then an interactive install, driven with xdotool, whose finish page makes
# Orlivane the current screen saver.
#   installer-test.sh <win32|win64> <setup.exe> <32-bit scr> <64-bit scr> <installer_checks.exe> <work dir>
# win64 makes a 64-bit Windows (both savers go in), win32 a 32-bit one.
# Exit code 77 (skipped) when the setup was not built: it needs both trees.
set -uo pipefail
arch=$1 setup=$2 scr32=$3 scr64=$4 checks=$5 work=$6
here=$(cd "$(dirname "$0")" && pwd)

if [ ! -f "$setup" ]; then
  echo "SKIP: no setup program at $setup (it needs the win32 and the win64 build)"
  exit 77
fi
[ -n "${DISPLAY:-}" ] || { echo "FAIL: no DISPLAY (scripts/test starts Xvfb)"; exit 1; }

export ORLIVANE_WINEPREFIX=$work/prefix-$arch
source "$here/../../scripts/wine-env"
export WINEARCH=$arch
rm -rf "$WINEPREFIX" "$WINEPREFIX.lock"
status=0
# A passed run leaves nothing behind (a prefix is over half a gigabyte); a
# failed one keeps its prefix for a look.
finish() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  [ "$status" = 0 ] && rm -rf "$WINEPREFIX" "$WINEPREFIX.lock"
}
trap finish EXIT

winpath() { echo "Z:${1//\//\\}"; }
export ORLIVANE_BUILT_SCR32=$(winpath "$scr32")
export ORLIVANE_BUILT_SCR64=$(winpath "$scr64")
export WINEDLLOVERRIDES  # the setup must not pull in mono or gecko either

start=$SECONDS
wine_prefix_ready
# Detached, so that ctest does not wait on the server holding its pipes.
wineserver -p </dev/null >/dev/null 2>&1 || true
echo "fresh $arch prefix in $((SECONDS - start)) s"

step() {  # step <what> <command...>: runs it, reports, keeps the worst result
  local what=$1; shift
  "$@"
  local code=$?
  if [ "$code" = 0 ]; then echo "ok: $what"; else echo "FAIL: $what (exit code $code)"; status=1; fi
  return $code
}
checks() { wine "$checks" --gtest_brief=1 "--gtest_filter=$1" </dev/null; }

# The interactive setup, answered with Return on each page (Next, then
# Finish with both options of the finish page left on).
interactive_setup() {
  command -v xdotool >/dev/null || { echo "xdotool missing"; return 1; }
  wine "$setup" </dev/null >/dev/null 2>&1 &
  local pid=$! i id
  for i in $(seq 1 60); do
    kill -0 "$pid" 2>/dev/null || break
    id=$(xdotool search --onlyvisible --name '^Orlivane Setup' 2>/dev/null | head -n 1)
    if [ -n "$id" ]; then
      xdotool windowfocus "$id" 2>/dev/null
      sleep 0.3
      xdotool key Return 2>/dev/null
    fi
    sleep 1
  done
  kill -0 "$pid" 2>/dev/null && { kill "$pid"; echo "the setup did not end"; return 1; }
  wait "$pid"
}
# reg.exe prints "    <name>    <type>    <data>".
reg_value() { wine reg query "$1" /v "$2" 2>/dev/null </dev/null | tr -d '\r' | awk -F '    ' -v n="$2" '$2 == n { print $4 }'; }
made_current() {
  local saver
  saver=$(reg_value 'HKCU\Control Panel\Desktop' SCRNSAVE.EXE)
  echo "current screen saver: '$saver'"
  [ "${saver,,}" = 'c:\windows\system32\orlivane.scr' ] || return 1
  [ "$(reg_value 'HKCU\Control Panel\Desktop' ScreenSaveActive)" = 1 ]
}
users_choice_kept() {  # written before the uninstall by installer_checks
  [ "$(reg_value 'HKCU\Software\Corvanta\Orlivane' 'Color of markers')" = 0x123456 ]
}

if step "setup /S ends with exit code 0" wine "$setup" /S </dev/null; then
  step "after the install" checks 'Installed.*'
  step "the uninstaller" checks 'Uninstall.*'
  step "after the uninstall" checks 'Uninstalled.*'
  if step "the interactive setup runs to its end with exit code 0" interactive_setup; then
    step "its finish page made Orlivane the current screen saver" made_current
    step "the reinstalled saver finds the user's settings of before" users_choice_kept
  fi
fi
echo "install and uninstall checked in $((SECONDS - start)) s"
exit $status
