# What the shell tests preload into Wine to set the saver's clock with
# libfaketime, given to them as ORLIVANE_FAKETIME_PRELOAD: the library of
# the tree's word size (packages libfaketime, libfaketime:i386), and for
# 32-bit processes a shim before it (faketime-time64.c), built here with
# the machine's own C compiler.
if(ORLIVANE_WORD_BITS EQUAL 64)
  set(ORLIVANE_FAKETIME_PRELOAD /usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1)
else()
  find_program(ORLIVANE_HOST_CC NAMES gcc cc NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(faketime_shim ${CMAKE_BINARY_DIR}/tests/faketime-time64.so)
  add_custom_command(OUTPUT ${faketime_shim}
                     COMMAND ${ORLIVANE_HOST_CC} -m32 -O2 -Wall -shared -fPIC -nostdlib -o ${faketime_shim}
                             ${CMAKE_CURRENT_SOURCE_DIR}/faketime-time64.c
                     DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/faketime-time64.c
                     COMMENT "libfaketime shim for 32-bit Wine")
  add_custom_target(faketime_time64 ALL DEPENDS ${faketime_shim})
  set(ORLIVANE_FAKETIME_PRELOAD "${faketime_shim} /usr/lib/i386-linux-gnu/faketime/libfaketime.so.1")
endif()
