# The setup program, build/orlivane-setup.exe: NSIS packs both builds of the
# saver, so it is made by the 64-bit tree from the 32-bit tree beside it
# (build/win32 for build/win64, build/<tag>-win32 for build/<tag>-win64).
# Both trees learn where the other one's saver and the setup lie, for the
# install test that runs in each of them.

if(ORLIVANE_WORD_BITS EQUAL 64)
  set(orlivane_win64_dir ${CMAKE_BINARY_DIR})
  set(orlivane_win32_dir "")
  if(CMAKE_BINARY_DIR MATCHES "win64$")
    string(REGEX REPLACE "win64$" "win32" orlivane_win32_dir "${CMAKE_BINARY_DIR}")
  endif()
else()
  set(orlivane_win32_dir ${CMAKE_BINARY_DIR})
  set(orlivane_win64_dir "")
  if(CMAKE_BINARY_DIR MATCHES "win32$")
    string(REGEX REPLACE "win32$" "win64" orlivane_win64_dir "${CMAKE_BINARY_DIR}")
  endif()
endif()
set(ORLIVANE_WIN32_BUILD_DIR "${orlivane_win32_dir}" CACHE PATH
    "The 32-bit build tree whose orlivane.scr the setup carries")
set(ORLIVANE_WIN64_BUILD_DIR "${orlivane_win64_dir}" CACHE PATH
    "The 64-bit build tree that carries orlivane.scr and makes the setup")

# The normal build's setup sits in build/; side-by-side trees keep their own.
if(ORLIVANE_WIN64_BUILD_DIR STREQUAL "${CMAKE_SOURCE_DIR}/build/win64")
  set(orlivane_setup_default ${CMAKE_SOURCE_DIR}/build/orlivane-setup.exe)
else()
  set(orlivane_setup_default ${ORLIVANE_WIN64_BUILD_DIR}/orlivane-setup.exe)
endif()
set(ORLIVANE_SETUP_PATH "${orlivane_setup_default}" CACHE FILEPATH "Where the setup program is written")
set(ORLIVANE_SCR32_PATH ${ORLIVANE_WIN32_BUILD_DIR}/orlivane.scr)
set(ORLIVANE_SCR64_PATH ${ORLIVANE_WIN64_BUILD_DIR}/orlivane.scr)

if(ORLIVANE_WORD_BITS EQUAL 64)
  find_program(ORLIVANE_MAKENSIS makensis DOC "NSIS compiler (Debian package nsis)")
  if(NOT ORLIVANE_MAKENSIS)
    message(WARNING "makensis not found: no setup program (apt-get install nsis)")
  else()
    # Without the 32-bit tree the build makes no setup. Say how to get one,
    # once for this tree, here rather than deep in every build's log; the
    # setup workflow builds that tree itself before this one.
    option(ORLIVANE_SETUP_WORKFLOW "Configured by the setup workflow, which builds the 32-bit tree first" OFF)
    set(orlivane_setup_hint_given OFF)
    if(ORLIVANE_WIN32_BUILD_DIR AND EXISTS "${ORLIVANE_WIN32_BUILD_DIR}/CMakeCache.txt")
      unset(ORLIVANE_SETUP_HINT_GIVEN CACHE)
    elseif(NOT ORLIVANE_SETUP_WORKFLOW)
      set(orlivane_setup_hint_given ON)
      if(NOT ORLIVANE_SETUP_HINT_GIVEN STREQUAL "${ORLIVANE_WIN32_BUILD_DIR}")
        if(NOT ORLIVANE_WIN32_BUILD_DIR)
          set(how "Set ORLIVANE_WIN32_BUILD_DIR to a tree of the win32 preset, build it, then build this tree again.")
        elseif(ORLIVANE_WIN64_BUILD_DIR STREQUAL "${CMAKE_SOURCE_DIR}/build/win64")
          set(how "To build both trees and the setup, run in ${CMAKE_SOURCE_DIR}:\n"
                  "    cmake --workflow --preset setup")
        else()
          set(how "To build both trees and the setup:\n"
                  "    cmake --build ${CMAKE_BINARY_DIR} --target orlivane_win32_tree && cmake --build ${CMAKE_BINARY_DIR}")
        endif()
        string(CONCAT how ${how})
        message(NOTICE "\n"
          "No setup program from this build: the setup carries the 32-bit saver too, and there is no\n"
          "32-bit build tree at '${ORLIVANE_WIN32_BUILD_DIR}'. ${how}\n")
        set(ORLIVANE_SETUP_HINT_GIVEN "${ORLIVANE_WIN32_BUILD_DIR}" CACHE INTERNAL
            "The 32-bit tree whose absence this tree has reported")
      endif()
    endif()

    # The first step of the "setup" workflow: the 32-bit tree beside this
    # one, configured from its preset when it is missing, then built.
    add_custom_target(orlivane_win32_tree
      COMMAND ${CMAKE_COMMAND}
              -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
              -DWIN32_BUILD_DIR=${ORLIVANE_WIN32_BUILD_DIR}
              -P ${CMAKE_SOURCE_DIR}/packaging/nsis/build-win32-tree.cmake
      COMMENT "The 32-bit build tree that the setup program takes its saver from"
      VERBATIM)

    # Runs on every build: the script rebuilds the 32-bit saver if it is
    # stale, and calls makensis only when an input has changed.
    add_custom_target(orlivane_setup ALL
      COMMAND ${CMAKE_COMMAND}
              -DMAKENSIS=${ORLIVANE_MAKENSIS}
              -DSCRIPT=${CMAKE_SOURCE_DIR}/packaging/nsis/orlivane.nsi
              -DWIN32_BUILD_DIR=${ORLIVANE_WIN32_BUILD_DIR}
              -DSCR32=${ORLIVANE_SCR32_PATH}
              -DSCR64=$<TARGET_FILE:orlivane>
              -DOUTFILE=${ORLIVANE_SETUP_PATH}
              -DSTAMP=${CMAKE_BINARY_DIR}/orlivane-setup.inputs
              -DVERSION=${PROJECT_VERSION}
              -DHOME_PAGE=${ORLIVANE_HOME_PAGE}
              -DHINT_GIVEN=${orlivane_setup_hint_given}
              -P ${CMAKE_SOURCE_DIR}/packaging/nsis/build-setup.cmake
      COMMENT "Setup program"
      VERBATIM)
    add_dependencies(orlivane_setup orlivane)
  endif()
endif()
