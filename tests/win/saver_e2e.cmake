# The saver end to end on the test display, driven with xdotool.
add_test(NAME win.saver_e2e
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/saver_e2e.sh
                 $<IF:$<EQUAL:${CMAKE_SIZEOF_VOID_P},8>,64,32>
                 $<TARGET_FILE:orlivane> $<TARGET_FILE:orlivane-previewhost> ${CMAKE_BINARY_DIR}/e2e)
set_tests_properties(win.saver_e2e PROPERTIES TIMEOUT 180)
