# cmake -P step of the orlivane_win32_tree target (installer.cmake), the
# first build step of the "setup" workflow: configures the 32-bit tree from
# the win32 preset when it does not exist yet, and builds it, so that the
# 64-bit build after it can make the setup program.
if(NOT WIN32_BUILD_DIR)
  message(FATAL_ERROR "This tree's name does not end in win64, so there is no 32-bit tree beside it: "
                      "set ORLIVANE_WIN32_BUILD_DIR")
endif()

# This runs inside the 64-bit tree's make; the 32-bit tree's make must not
# try to join its job server, but it gets as many jobs (the build presets'
# 4 when the outer build names none).
set(jobs 4)
if("$ENV{MAKEFLAGS}" MATCHES "(^| |-)j([0-9]+)")
  set(jobs ${CMAKE_MATCH_2})
endif()
unset(ENV{MAKEFLAGS})
unset(ENV{MFLAGS})
unset(ENV{MAKELEVEL})
if(NOT EXISTS "${WIN32_BUILD_DIR}/CMakeCache.txt")
  execute_process(COMMAND ${CMAKE_COMMAND} --preset win32 -B ${WIN32_BUILD_DIR}
                  WORKING_DIRECTORY ${SOURCE_DIR}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "configuring the 32-bit tree ${WIN32_BUILD_DIR} failed")
  endif()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WIN32_BUILD_DIR} --parallel ${jobs} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "building the 32-bit tree ${WIN32_BUILD_DIR} failed")
endif()
