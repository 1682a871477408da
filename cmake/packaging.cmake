# The Debian package: `cpack -G DEB` in a build folder packs what
# `cmake --install` installs, plus the README and the demo drive as
# examples, into zivizuz_<version>_<arch>.deb.
include(GNUInstallDirs)

install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The README's pictures, where its links look for them.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/doc/screenshots DESTINATION ${CMAKE_INSTALL_DOCDIR}/doc
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
# Debian wants it there and uncompressed.
install(FILES ${PROJECT_SOURCE_DIR}/doc/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The demo drive, floppy and stand-in tools, laid out as in the source tree
# so that a copy of the folder works as it does there. Modes are set here,
# not taken from the checkout, whose umask may differ.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/demo
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE
  REGEX "/demo/bin/[^/]+$|/make-menu\\.sh$"
    PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zivizuz)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_PACKAGE_DESCRIPTION
"ZIVIZUZ reads a menu file of boot configurations, shows them in a framed
Shift-JIS menu and restarts the machine into the one picked by handing a
command line to an outside boot tool (ZKV or WMT).

This build runs on Linux over a small emulated DOS machine: drive letters
are host folders, the text screen is drawn in the terminal and terminal
keys feed the keyboard BIOS. ZIVIZUZ.COM is the stand-in resident loader.
The boot tools ZKV and Boot put the chosen configuration in place and
restart into it in DOSBox. A demo drive with stand-in boot tools is in the
examples.")
set(ZIVIZUZ_MAINTAINER "ZIVIZUZ maintainers <maintainers@users.noreply.c-seed-9d55a929.example>"
  CACHE STRING "Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT ${ZIVIZUZ_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION otherosfs)
# The boot tools restart into DOSBox; without it they say so.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS dosbox)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# Man page and README gzipped in the package, as Debian keeps them.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb_compress_docs.cmake)
set(CPACK_ZIVIZUZ_COMPRESSED ${CMAKE_INSTALL_MANDIR}/man1/zivizuz.1 ${CMAKE_INSTALL_DOCDIR}/README.md)

# The library dependencies are read off the binaries where dpkg-shlibdeps
# (dpkg-dev) and file, which cpack needs with it, are there. Otherwise a
# fixed line no looser than this build: the C and C++ runtimes at least as
# new as the ones built against, and ncursesw with its terminfo library.
find_program(ZIVIZUZ_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(ZIVIZUZ_FILE file)
if(ZIVIZUZ_DPKG_SHLIBDEPS AND ZIVIZUZ_FILE)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  execute_process(COMMAND getconf GNU_LIBC_VERSION OUTPUT_VARIABLE libc OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REGEX MATCH "[0-9]+\\.[0-9]+" libc "${libc}")
  string(REGEX MATCH "^[0-9]+" gcc "${CMAKE_CXX_COMPILER_VERSION}")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6 (>= ${libc}), libgcc-s1 (>= 3.0), libstdc++6 (>= ${gcc}), libncursesw6 (>= 6), libtinfo6 (>= 6)")
endif()

include(CPack)
