# Installs the build into a scratch prefix and checks what lands there.
include(${CMAKE_CURRENT_LIST_DIR}/installed_checks.cmake)
set(prefix ${BUILD}/install-check)
file(REMOVE_RECURSE ${prefix})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
expect_files(${prefix} bin/zivizuz bin/ZIVIZUZ.COM libexec/zivizuz/ZKV libexec/zivizuz/Boot share/man/man1/zivizuz.1
  share/doc/zivizuz/README.md share/doc/zivizuz/copyright share/doc/zivizuz/doc/screenshots/menu-pc98-light.png
  share/doc/zivizuz/examples/demo/drive/ZKV.MEN)
expect_usage(${prefix}/bin/zivizuz)
file(REMOVE_RECURSE ${prefix})
