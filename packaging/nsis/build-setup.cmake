# cmake -P step of the orlivane_setup target (installer.cmake): brings the
# 32-bit saver up to date and packs both savers with makensis.
if(NOT WIN32_BUILD_DIR OR NOT EXISTS "${WIN32_BUILD_DIR}/CMakeCache.txt")
  # A 64-bit-only build is normal while developing; it just has no setup.
  # The configure step has said so and how to get one, unless the 32-bit
  # tree was there then and has gone since.
  if(NOT HINT_GIVEN)
    message(STATUS "No setup program: there is no 32-bit build tree at '${WIN32_BUILD_DIR}' any more "
                   "(build the win32 preset into it, or: cmake --build <this tree> --target orlivane_win32_tree)")
  endif()
  return()
endif()

# This runs inside the 64-bit tree's make; the 32-bit tree's make must not
# try to join its job server.
unset(ENV{MAKEFLAGS})
unset(ENV{MFLAGS})
unset(ENV{MAKELEVEL})
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WIN32_BUILD_DIR} --target orlivane
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "building the 32-bit saver in ${WIN32_BUILD_DIR} failed")
endif()

# makensis takes a few seconds; skip it when neither an input file nor a
# definition has changed since the last setup.
set(inputs "${MAKENSIS}|${SCRIPT}|${SCR32}|${SCR64}|${VERSION}|${HOME_PAGE}")
set(stamp "${STAMP}")
set(stale TRUE)
if(EXISTS "${OUTFILE}" AND EXISTS "${stamp}")
  file(READ "${stamp}" previous)
  if(previous STREQUAL inputs AND NOT "${SCRIPT}" IS_NEWER_THAN "${OUTFILE}"
     AND NOT "${SCR32}" IS_NEWER_THAN "${OUTFILE}" AND NOT "${SCR64}" IS_NEWER_THAN "${OUTFILE}")
    set(stale FALSE)
  endif()
endif()
if(NOT stale)
  return()
endif()

# Written beside the target and renamed, so that a failed run never leaves
# a truncated setup that looks finished.
set(partial "${OUTFILE}.partial")
file(REMOVE "${partial}" "${stamp}")
get_filename_component(script_dir "${SCRIPT}" DIRECTORY)
execute_process(COMMAND ${MAKENSIS} -V2 -NOCD
                        -DVERSION=${VERSION} -DHOME_PAGE=${HOME_PAGE}
                        -DSCR32=${SCR32} -DSCR64=${SCR64} -DOUTFILE=${partial}
                        ${SCRIPT}
                WORKING_DIRECTORY ${script_dir}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${partial}")
  message(FATAL_ERROR "makensis failed on ${SCRIPT}")
endif()
file(RENAME "${partial}" "${OUTFILE}")
file(WRITE "${stamp}" "${inputs}")
message(STATUS "Setup program: ${OUTFILE}")
