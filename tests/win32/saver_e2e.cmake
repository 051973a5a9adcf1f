# The saver end to end on the test display, driven with xdotool.
add_test(NAME win.saver_e2e
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/saver_e2e.sh
                 ${ORLIVANE_WORD_BITS}
                 $<TARGET_FILE:orlivane> $<TARGET_FILE:orlivane-previewhost> ${CMAKE_BINARY_DIR}/e2e)
set_tests_properties(win.saver_e2e PROPERTIES TIMEOUT 180)

# The running clock: screenshots 100 ms after whole seconds show that
# second. Alone on the display, and on a machine that runs nothing else.
add_test(NAME win.saver_on_the_second
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/saver-on-the-second.sh
                 ${ORLIVANE_WORD_BITS}
                 $<TARGET_FILE:orlivane> $<TARGET_FILE:orlivane-snapshot> ${CMAKE_BINARY_DIR}/on-the-second)
set_tests_properties(win.saver_on_the_second PROPERTIES TIMEOUT 180 RUN_SERIAL TRUE
                     ENVIRONMENT "ORLIVANE_FAKETIME_PRELOAD=${ORLIVANE_FAKETIME_PRELOAD}")
