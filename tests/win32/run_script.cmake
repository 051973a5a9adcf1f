# scripts/run without a display, as a newcomer meets it: the picture it
# saves must show the clock. It runs the 64-bit saver, so only the 64-bit
# tree has this test.
if(ORLIVANE_WORD_BITS EQUAL 64)
  add_test(NAME win.run_script
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run_script_test.sh ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/run-script)
  set_tests_properties(win.run_script PROPERTIES TIMEOUT 240)
endif()
