# The monitor probe on nested displays of two monitors. The nested server
# opens its windows on the suite's display, so nothing else runs meanwhile.
add_test(NAME win.monitors_two_screens
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/monitors-rig.sh
                 $<IF:$<EQUAL:${CMAKE_SIZEOF_VOID_P},8>,64,32> $<TARGET_FILE:monitors_probe_test>)
set_tests_properties(win.monitors_two_screens PROPERTIES TIMEOUT 240 RUN_SERIAL TRUE)
