# Stand-ins for the system's MPR.DLL and PASSWORD.CPL, each in a folder of
# its own so a test picks a set by folder: "answering" (entry points that
# record their calls), "no-entry" (the libraries without them) and "none"
# (no library at all). password_check_child runs the close-time check in a
# process that Wine presents as Windows 98 (see password_verify_test.cpp).
set(password_doubles_dir ${CMAKE_BINARY_DIR}/tests/password-doubles)
set(password_doubles_src ${CMAKE_CURRENT_SOURCE_DIR}/doubles)
file(MAKE_DIRECTORY ${password_doubles_dir}/none)

set(password_double_targets)
function(orlivane_password_double target source def folder name suffix)
  add_library(${target} SHARED ${password_doubles_src}/${source} ${password_doubles_src}/${def})
  # The .def keeps the exports undecorated in the 32-bit build, where
  # WINAPI functions would otherwise be exported as Name@4.
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${name} SUFFIX ${suffix}
                        RUNTIME_OUTPUT_DIRECTORY ${password_doubles_dir}/${folder}
                        ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/password-double-libs/${target})
  if(ORLIVANE_WORD_BITS EQUAL 32)
    target_link_options(${target} PRIVATE -Wl,--enable-stdcall-fixup)
  endif()
  if(ARGN)
    target_compile_definitions(${target} PRIVATE ${ARGN})
  endif()
  set(password_double_targets ${password_double_targets} ${target} PARENT_SCOPE)
endfunction()

orlivane_password_double(password_cpl_double password_cpl_double.cpp password_cpl_double.def answering password .cpl)
orlivane_password_double(password_cpl_no_entry password_cpl_double.cpp password_cpl_no_entry.def no-entry password .cpl
                         PASSWORD_DOUBLE_WITHOUT_ENTRY)
orlivane_password_double(mpr_double mpr_double.cpp mpr_double.def answering mpr .dll)
orlivane_password_double(mpr_no_entry mpr_double.cpp mpr_no_entry.def no-entry mpr .dll PASSWORD_DOUBLE_WITHOUT_ENTRY)

add_executable(password_check_child ${CMAKE_CURRENT_SOURCE_DIR}/password_check_child.cpp
               ${CMAKE_SOURCE_DIR}/tests/common/checked_main.cpp ${CMAKE_CURRENT_SOURCE_DIR}/win_test_support.cpp)
target_link_libraries(password_check_child PRIVATE orlivane_win gtest)
target_include_directories(password_check_child PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/resources/win32)
target_compile_definitions(password_check_child PRIVATE ORLIVANE_SCR_PATH="$<TARGET_FILE:orlivane>")
set_target_properties(password_check_child PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)

foreach(target password_check_child password_verify_test password_change_test)
  target_compile_definitions(${target} PRIVATE ORLIVANE_PASSWORD_DOUBLES="${password_doubles_dir}"
                             ORLIVANE_PASSWORD_CHILD="$<TARGET_FILE:password_check_child>")
  target_include_directories(${target} PRIVATE ${password_doubles_src})
  add_dependencies(${target} ${password_double_targets})
endforeach()
add_dependencies(password_verify_test password_check_child)
add_dependencies(password_change_test password_check_child orlivane)
# Both suites share the doubles' named record and the registry values they
# set (the desktop's password flag, Wine's per-executable defaults).
set_tests_properties(win.password_verify_test win.password_change_test PROPERTIES RESOURCE_LOCK password_doubles)
