# The Debian package of the native Linux build, made by
#   cmake --build --preset linux --target package   (or cpack in the tree)
# It holds whatever the project's install rules put under the prefix, so a
# further program of the package needs only its own install() rule; this
# file adds the manual page, the copyright file and the Debian changelog,
# and tells CPack what the package is called, what it needs and who makes it.

set(ORLIVANE_DEB_MAINTAINER "Orlivane team <orlivane@corvanta.example>" CACHE STRING
    "The Maintainer of the Debian package, as \"Name <address>\"")
# The Debian revision of this upstream version: the package is orlivane
# <version>-<revision>, and its changelog's newest entry names the same.
set(ORLIVANE_DEB_REVISION 1)
set(ORLIVANE_DEB_VERSION ${PROJECT_VERSION}-${ORLIVANE_DEB_REVISION})

find_program(ORLIVANE_GZIP gzip REQUIRED)
set(debian_dir ${CMAKE_BINARY_DIR}/debian)

# Debian wants manual pages and changelogs compressed with gzip -9n: the
# best compression, and neither name nor time in the header, so the same
# text always gives the same bytes.
function(orlivane_gzipped source_text out)
  get_filename_component(name ${source_text} NAME)
  set(gz ${debian_dir}/${name}.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${ORLIVANE_GZIP} -9nkf ${name}
    DEPENDS ${source_text}
    WORKING_DIRECTORY ${debian_dir}
    COMMENT "Compressing ${name}"
    VERBATIM)
  set(${out} ${gz} PARENT_SCOPE)
endfunction()

configure_file(${CMAKE_SOURCE_DIR}/resources/man/orlivane.6 ${debian_dir}/orlivane.6 @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/debian/changelog ${debian_dir}/changelog.Debian @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/debian/copyright ${debian_dir}/copyright @ONLY)
orlivane_gzipped(${debian_dir}/orlivane.6 man_page)
orlivane_gzipped(${debian_dir}/changelog.Debian changelog)
add_custom_target(orlivane_debian_files ALL DEPENDS ${man_page} ${changelog})

install(FILES ${man_page} DESTINATION share/man/man6)
# The Wayland program's page is a section of the same page: a link to it,
# as Debian links the pages of programs that share one.
if(TARGET orlivane-wayland)
  file(CREATE_LINK orlivane.6.gz ${debian_dir}/orlivane-wayland.6.gz SYMBOLIC)
  install(FILES ${debian_dir}/orlivane-wayland.6.gz DESTINATION share/man/man6)
endif()
install(FILES ${debian_dir}/copyright ${changelog} DESTINATION share/doc/orlivane)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orlivane)
set(CPACK_PACKAGE_VENDOR Corvanta)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${ORLIVANE_DEB_REVISION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # orlivane_<version>-<revision>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ORLIVANE_DEB_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "analog-clock screen saver for xscreensaver and Wayland")
# Read here rather than named as CPACK_PACKAGE_DESCRIPTION_FILE, which
# CPack 3.25 escapes for XML (an apostrophe would reach the control file
# as &apos;).
file(READ ${CMAKE_CURRENT_LIST_DIR}/description CPACK_DEBIAN_PACKAGE_DESCRIPTION)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/description)
set(CPACK_PACKAGE_HOMEPAGE_URL ${ORLIVANE_HOME_PAGE})
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends: from the shared libraries the programs link (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xscreensaver)
# orlivane-wayland is started by an idle daemon of the Wayland compositor.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS swayidle)
set(CPACK_STRIP_FILES ON)
# A Debian package installs under /usr whatever prefix the tree was
# configured with (/usr/local belongs to the local administrator).
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
