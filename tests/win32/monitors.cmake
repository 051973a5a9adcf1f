# The monitor probe on nested displays of two monitors. The nested server
# opens its windows on the suite's display, so nothing else runs meanwhile.
add_test(NAME win.monitors_two_screens
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/monitors-rig.sh
                 ${ORLIVANE_WORD_BITS} $<TARGET_FILE:monitors_probe_test>)
set_tests_properties(win.monitors_two_screens PROPERTIES TIMEOUT 240 RUN_SERIAL TRUE)

# The built saver on the same nested displays: its window, each monitor's
# clock against the snapshot tool's frame, a key and the mouse.
add_test(NAME win.saver_two_monitors
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/monitors-saver.sh
                 ${ORLIVANE_WORD_BITS}
                 $<TARGET_FILE:orlivane> $<TARGET_FILE:orlivane-snapshot> ${CMAKE_BINARY_DIR}/two-monitors)
set_tests_properties(win.saver_two_monitors PROPERTIES TIMEOUT 240 RUN_SERIAL TRUE
                     ENVIRONMENT "ORLIVANE_FAKETIME_PRELOAD=${ORLIVANE_FAKETIME_PRELOAD}")
