# The Debian package of the native Linux build, made by
#   cmake --build --preset linux --target package   (or cpack in the tree)
# It holds whatever the project's install rules put under the prefix, so a
# further program of the package needs only its own install() rule; this
# file adds the manual page, the copyright file and the Debian changelog,
# and tells CPack what the package is called, what it needs and who makes it.
#
# The source package in debian/ makes the same package with debhelper. What
# the package is (its fields, version, copyright and changelog) is written
# there once and read here.

set(debian_source_dir ${CMAKE_SOURCE_DIR}/debian)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${debian_source_dir}/control ${debian_source_dir}/changelog)

# One field of debian/control: the first stanza that has it (the source's
# fields, then the package's). Continuation lines lose their one leading
# space, and a line holding only "." is an empty line.
file(READ ${debian_source_dir}/control debian_control)
function(orlivane_control_field field out)
  if(NOT debian_control MATCHES "(^|\n)${field}:[ \t]*([^\n]*(\n[ \t][^\n]*)*)")
    message(FATAL_ERROR "debian/control has no ${field} field")
  endif()
  set(value "${CMAKE_MATCH_2}")
  string(REGEX REPLACE "\n[ \t]" "\n" value "${value}")
  string(REGEX REPLACE "\n\\.(\n|$)" "\n\n" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# The package's version is the changelog's newest entry: <upstream>-<revision>,
# where the upstream version must be the project's.
file(STRINGS ${debian_source_dir}/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^orlivane \\(([^)-]+)-([^)]+)\\) ")
  message(FATAL_ERROR "debian/changelog does not start with an entry \"orlivane (<version>-<revision>)\": ${changelog_head}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "debian/changelog's newest entry is for version ${CMAKE_MATCH_1}, the project is ${PROJECT_VERSION}")
endif()
set(ORLIVANE_DEB_REVISION ${CMAKE_MATCH_2})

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
orlivane_gzipped(${debian_dir}/orlivane.6 man_page)
install(FILES ${man_page} DESTINATION share/man/man6)
# The Wayland program's page is a section of the same page: a link to it,
# as Debian links the pages of programs that share one.
if(TARGET orlivane-wayland)
  file(CREATE_LINK orlivane.6.gz ${debian_dir}/orlivane-wayland.6.gz SYMBOLIC)
  install(FILES ${debian_dir}/orlivane-wayland.6.gz DESTINATION share/man/man6)
endif()

# A stripped program also loses the compilers' notes in .comment, which
# strip keeps and dh_strip removes (and lintian counts as unneeded). After
# the programs' own install rules, which come before this file.
find_program(ORLIVANE_OBJCOPY objcopy REQUIRED)
set(stripped_programs "${ORLIVANE_HACK_DIR}/$<TARGET_FILE_NAME:orlivane>")
if(TARGET orlivane-wayland)
  list(APPEND stripped_programs "${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:orlivane-wayland>")
endif()
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program ${stripped_programs})
      execute_process(COMMAND \"${ORLIVANE_OBJCOPY}\" --remove-section=.comment
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${program}\" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")

# debhelper installs these two itself, from debian/.
option(ORLIVANE_INSTALL_PACKAGE_DOCS "Install the Debian copyright file and changelog in share/doc/orlivane" ON)
set(package_docs ${man_page})
if(ORLIVANE_INSTALL_PACKAGE_DOCS)
  configure_file(${debian_source_dir}/changelog ${debian_dir}/changelog.Debian COPYONLY)
  orlivane_gzipped(${debian_dir}/changelog.Debian changelog)
  list(APPEND package_docs ${changelog})
  install(FILES ${debian_source_dir}/copyright ${changelog} DESTINATION share/doc/orlivane)
endif()
add_custom_target(orlivane_debian_files ALL DEPENDS ${package_docs})

set(CPACK_GENERATOR DEB)
orlivane_control_field(Package CPACK_PACKAGE_NAME)
set(CPACK_PACKAGE_VENDOR Corvanta)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${ORLIVANE_DEB_REVISION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # orlivane_<version>-<revision>_<arch>.deb
orlivane_control_field(Maintainer CPACK_DEBIAN_PACKAGE_MAINTAINER)
# The first line of the description is its summary; CPack writes the rest
# (set here rather than named as CPACK_PACKAGE_DESCRIPTION_FILE, which
# CPack 3.25 escapes for XML: an apostrophe would reach the control file
# as &apos;).
orlivane_control_field(Description description)
string(FIND "${description}" "\n" summary_end)
string(SUBSTRING "${description}" 0 ${summary_end} CPACK_PACKAGE_DESCRIPTION_SUMMARY)
math(EXPR summary_end "${summary_end} + 1")
string(SUBSTRING "${description}" ${summary_end} -1 CPACK_DEBIAN_PACKAGE_DESCRIPTION)
orlivane_control_field(Homepage CPACK_PACKAGE_HOMEPAGE_URL)
orlivane_control_field(Section CPACK_DEBIAN_PACKAGE_SECTION)
orlivane_control_field(Priority CPACK_DEBIAN_PACKAGE_PRIORITY)
# Depends: from the shared libraries the programs link (dpkg-shlibdeps), as
# debhelper's ${shlibs:Depends}.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
orlivane_control_field(Recommends CPACK_DEBIAN_PACKAGE_RECOMMENDS)
orlivane_control_field(Suggests CPACK_DEBIAN_PACKAGE_SUGGESTS)
set(CPACK_STRIP_FILES ON)
# A Debian package installs under /usr whatever prefix the tree was
# configured with (/usr/local belongs to the local administrator).
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
