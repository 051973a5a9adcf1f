# The setup program, tested in a Wine prefix of its own (installer-test.sh),
# and the manifest and version block of the built saver (scr_resources_test).
target_link_libraries(scr_resources_test PRIVATE version)

add_executable(installer_checks ${CMAKE_CURRENT_SOURCE_DIR}/installer_checks.cpp
               ${CMAKE_SOURCE_DIR}/tests/common/checked_main.cpp ${CMAKE_CURRENT_SOURCE_DIR}/win_test_support.cpp)
target_link_libraries(installer_checks PRIVATE gtest)
target_include_directories(installer_checks PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(installer_checks PRIVATE ORLIVANE_SCR_PATH="$<TARGET_FILE:orlivane>")
set_target_properties(installer_checks PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)

# Each tree checks the Windows of its own kind: the 64-bit tree a 64-bit
# Windows with both savers, the 32-bit tree a 32-bit Windows.
add_test(NAME win.installer
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/installer-test.sh win${ORLIVANE_WORD_BITS} ${ORLIVANE_SETUP_PATH}
                 ${ORLIVANE_SCR32_PATH} ${ORLIVANE_SCR64_PATH} $<TARGET_FILE:installer_checks>
                 ${CMAKE_BINARY_DIR}/installer-test)
set_tests_properties(win.installer PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
