# The native Linux build: the Cairo drawing layer, the X11 host, the
# program, its tools and tests, and where Debian's xscreensaver finds it.
find_package(PkgConfig REQUIRED)
pkg_check_modules(ORLIVANE_CAIRO_DEPS REQUIRED IMPORTED_TARGET cairo pangocairo fontconfig)
pkg_check_modules(ORLIVANE_X11_DEPS REQUIRED IMPORTED_TARGET x11 xext xinerama xrandr cairo-xlib)

orlivane_platform_sources(cairo ORLIVANE_CAIRO_SOURCES)
add_library(orlivane_cairo STATIC ${ORLIVANE_CAIRO_SOURCES})
# The layer shares large fills among threads and starts its fonts on one.
find_package(Threads REQUIRED)
target_link_libraries(orlivane_cairo PUBLIC orlivane_core PkgConfig::ORLIVANE_CAIRO_DEPS Threads::Threads)

# What both Linux hosts share over POSIX alone: the local clock, the date
# in the user's locale, the monotonic clock of their ticks.
orlivane_platform_sources(posix ORLIVANE_POSIX_SOURCES)
add_library(orlivane_posix STATIC ${ORLIVANE_POSIX_SOURCES})
target_link_libraries(orlivane_posix PUBLIC orlivane_core)

orlivane_platform_sources(x11 ORLIVANE_X11_SOURCES)
add_library(orlivane_x11 STATIC ${ORLIVANE_X11_SOURCES})
target_link_libraries(orlivane_x11 PUBLIC orlivane_cairo orlivane_posix PkgConfig::ORLIVANE_X11_DEPS)

add_executable(orlivane ${CMAKE_SOURCE_DIR}/x11/main_x11.cpp)
target_link_libraries(orlivane PRIVATE orlivane_x11)
set_target_properties(orlivane PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# Debian's xscreensaver runs hacks from /usr/libexec/xscreensaver and reads
# their settings from /usr/share/xscreensaver/config/<hack>.xml; the linux
# preset installs under /usr, so both land there.
set(ORLIVANE_HACK_DIR libexec/xscreensaver CACHE STRING "Where xscreensaver looks for hacks, under the prefix")
set(ORLIVANE_HACK_CONFIG_DIR share/xscreensaver/config CACHE STRING
    "Where xscreensaver's settings look for a hack's settings file, under the prefix")
install(TARGETS orlivane RUNTIME DESTINATION ${ORLIVANE_HACK_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/resources/xscreensaver/orlivane.xml DESTINATION ${ORLIVANE_HACK_CONFIG_DIR})
# Before the package, which carries it too.
include(${CMAKE_SOURCE_DIR}/cmake/wayland-host.cmake)
include(${CMAKE_SOURCE_DIR}/packaging/debian/package.cmake)

# The developer tools, which the package does not carry; the tests draw
# through the snapshot tool's library, which comes with them.
option(ORLIVANE_LINUX_TOOLS "Build the native build's tools (orlivane-snapshot, orlivane-bench, orlivane-firstframe)" ON)
if(ORLIVANE_LINUX_TOOLS OR ORLIVANE_TESTS)
  add_subdirectory(tools/linux)
endif()
if(ORLIVANE_TESTS)
  add_subdirectory(tests/linux)
endif()
