# The Wayland host, orlivane-wayland: built beside the X11 hack when the
# Wayland client library, the protocol descriptions and xkbcommon are
# there; the same core and Cairo layer draw its pictures. Its protocol
# code is generated at build time by wayland-scanner.
include(GNUInstallDirs)
pkg_check_modules(ORLIVANE_WAYLAND_DEPS IMPORTED_TARGET wayland-client wayland-protocols xkbcommon)
pkg_check_modules(ORLIVANE_WAYLAND_SCANNER wayland-scanner)
if(NOT ORLIVANE_WAYLAND_DEPS_FOUND OR NOT ORLIVANE_WAYLAND_SCANNER_FOUND)
  message(STATUS "orlivane-wayland is not built: libwayland-dev, wayland-protocols and libxkbcommon-dev are needed")
  return()
endif()
pkg_get_variable(ORLIVANE_WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
pkg_get_variable(ORLIVANE_WAYLAND_SCANNER_PROGRAM wayland-scanner wayland_scanner)

# One protocol: its client header and the code of its interfaces, as C.
# The layer-shell description is not in Debian 12's wayland-protocols and
# is kept in wayland/protocols/.
set(ORLIVANE_WAYLAND_GENERATED ${CMAKE_BINARY_DIR}/generated/wayland)
set(ORLIVANE_WAYLAND_PROTOCOL_SOURCES "")
function(orlivane_wayland_protocol xml name)
  set(header ${ORLIVANE_WAYLAND_GENERATED}/${name}-client-protocol.h)
  set(code ${ORLIVANE_WAYLAND_GENERATED}/${name}-protocol.c)
  add_custom_command(OUTPUT ${header} ${code}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${ORLIVANE_WAYLAND_GENERATED}
                     COMMAND ${ORLIVANE_WAYLAND_SCANNER_PROGRAM} client-header ${xml} ${header}
                     COMMAND ${ORLIVANE_WAYLAND_SCANNER_PROGRAM} private-code ${xml} ${code}
                     DEPENDS ${xml} VERBATIM)
  set(ORLIVANE_WAYLAND_PROTOCOL_SOURCES ${ORLIVANE_WAYLAND_PROTOCOL_SOURCES} ${header} ${code} PARENT_SCOPE)
endfunction()
orlivane_wayland_protocol(${ORLIVANE_WAYLAND_PROTOCOLS_DIR}/stable/xdg-shell/xdg-shell.xml xdg-shell)
orlivane_wayland_protocol(${ORLIVANE_WAYLAND_PROTOCOLS_DIR}/stable/viewporter/viewporter.xml viewporter)
orlivane_wayland_protocol(${ORLIVANE_WAYLAND_PROTOCOLS_DIR}/staging/fractional-scale/fractional-scale-v1.xml
                          fractional-scale-v1)
orlivane_wayland_protocol(${CMAKE_SOURCE_DIR}/wayland/protocols/wlr-layer-shell-unstable-v1.xml
                          wlr-layer-shell-unstable-v1)

# The host's parts; the clocks it shares with the X11 host are posix/'s.
orlivane_platform_sources(wayland ORLIVANE_WAYLAND_SOURCES)
add_library(orlivane_wayland STATIC ${ORLIVANE_WAYLAND_SOURCES} ${ORLIVANE_WAYLAND_PROTOCOL_SOURCES})
target_include_directories(orlivane_wayland PUBLIC ${ORLIVANE_WAYLAND_GENERATED})
target_link_libraries(orlivane_wayland PUBLIC orlivane_cairo orlivane_posix PkgConfig::ORLIVANE_WAYLAND_DEPS)

add_executable(orlivane-wayland ${CMAKE_SOURCE_DIR}/wayland/main_wayland.cpp)
target_link_libraries(orlivane-wayland PRIVATE orlivane_wayland)
set_target_properties(orlivane-wayland PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
# Started by swayidle from the user's compositor configuration, so on the
# PATH, unlike the X11 hack, which only xscreensaver starts.
install(TARGETS orlivane-wayland RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

if(ORLIVANE_TESTS)
  add_subdirectory(${CMAKE_SOURCE_DIR}/tests/wayland ${CMAKE_BINARY_DIR}/tests/wayland)
endif()
