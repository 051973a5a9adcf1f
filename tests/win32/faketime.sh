# Sourced by the shell tests that run the saver under libfaketime: the
# libraries to preload come from the test's environment (faketime.cmake).
#   faketime_ready   sets faketime_preload, or fails the test
faketime_ready() {
  faketime_preload=${ORLIVANE_FAKETIME_PRELOAD:-}
  [ -n "$faketime_preload" ] || { echo "FAIL: ORLIVANE_FAKETIME_PRELOAD not set (tests/win32/faketime.cmake)"; exit 1; }
  local library
  for library in $faketime_preload; do
    [ -f "$library" ] || { echo "FAIL: $library missing (see tests/win32/faketime.cmake)"; exit 1; }
  done
}
