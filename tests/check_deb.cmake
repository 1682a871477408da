# Builds the Debian package of the build, unpacks it into a scratch root
# with dpkg -x and checks that what a user gets runs: the program, the
# loader beside it, the man page, the README and the demo drive and tools.
include(${CMAKE_CURRENT_LIST_DIR}/installed_checks.cmake)
set(scratch ${BUILD}/deb-check)
set(root ${scratch}/root)
file(REMOVE_RECURSE ${scratch})

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
                  WORKING_DIRECTORY ${BUILD})
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

run("cpack" cpack -G DEB -B ${scratch} --config ${BUILD}/CPackConfig.cmake)
file(GLOB debs ${scratch}/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one package, found: ${debs}")
endif()

run("dpkg-deb -f" dpkg-deb -f ${debs} Package Version Depends Maintainer Section)
if(NOT out MATCHES "Package: zivizuz\n" OR NOT out MATCHES "Version: [0-9]"
   OR NOT out MATCHES "Depends:[^\n]*libc6" OR NOT out MATCHES "Maintainer: [^\n]*<"
   OR NOT out MATCHES "Section: ")
  message(FATAL_ERROR "package fields:\n${out}")
endif()

run("dpkg -x" dpkg -x ${debs} ${root})
set(docs usr/share/doc/zivizuz)
set(demo ${docs}/examples/demo)
expect_files(${root} usr/bin/zivizuz usr/bin/ZIVIZUZ.COM usr/share/man/man1/zivizuz.1.gz
  ${docs}/README.md.gz ${docs}/copyright ${demo}/drive/ZKV.MEN ${demo}/drive/CONFIG.WIN ${demo}/floppy/CONFIG.SYS
  ${demo}/bin/ZKV ${demo}/bin/Boot ${demo}/bin/VZ ${demo}/lib/boot-common.sh)
expect_usage(${root}/usr/bin/zivizuz)
# The loader finds the program next to it in the installed tree.
expect_usage(${root}/usr/bin/ZIVIZUZ.COM)

# Stripped for the package, each program still holds each settings record
# once, so that a copy of it can save its settings.
foreach(program zivizuz ZIVIZUZ.COM)
  foreach(tag OptData ZIVIZUZ VAVUDOD)
    file(STRINGS ${root}/usr/bin/${program} found REGEX "${tag} Customize Area")
    list(LENGTH found n)
    if(NOT n EQUAL 1)
      message(FATAL_ERROR "${program}: the ${tag} record is there ${n} times")
    endif()
  endforeach()
endforeach()

# The demo drive holds DOS files byte for byte; the demo tools run from
# where the package put them.
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
  ${SOURCE}/examples/demo/drive/ZKV.MEN ${root}/${demo}/drive/ZKV.MEN RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the packaged demo menu differs from examples/demo/drive/ZKV.MEN")
endif()
execute_process(COMMAND ${root}/${demo}/bin/ZKV RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "^usage: ZKV")
  message(FATAL_ERROR "the packaged demo ZKV does not run (${rc}): ${err}")
endif()
file(REMOVE_RECURSE ${scratch})
