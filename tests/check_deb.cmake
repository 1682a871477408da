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

run("dpkg-deb -f" dpkg-deb -f ${debs} Package Version Depends Recommends Maintainer Section)
if(NOT out MATCHES "Package: zivizuz\n" OR NOT out MATCHES "Version: [0-9]" OR NOT out MATCHES "Recommends: dosbox\n"
   OR NOT out MATCHES "Depends:[^\n]*libc6" OR NOT out MATCHES "Maintainer: [^\n]*<"
   OR NOT out MATCHES "Section: ")
  message(FATAL_ERROR "package fields:\n${out}")
endif()

run("dpkg -x" dpkg -x ${debs} ${root})
set(docs usr/share/doc/zivizuz)
set(demo ${docs}/examples/demo)
expect_files(${root} usr/bin/zivizuz usr/bin/ZIVIZUZ.COM usr/share/man/man1/zivizuz.1.gz
  ${docs}/README.md.gz ${docs}/copyright ${docs}/doc/screenshots/menu-pc98-light.png ${demo}/drive/ZKV.MEN ${demo}/drive/CONFIG.WIN ${demo}/floppy/CONFIG.SYS
  ${demo}/bin/ZKV ${demo}/bin/Boot ${demo}/bin/VZ ${demo}/lib/boot-common.sh
  usr/libexec/zivizuz/ZKV usr/libexec/zivizuz/Boot)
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

# The installed program finds the installed boot tool with nothing on PATH,
# and the tool restarts the drive into DOSBox (headless), or says that
# DOSBox is missing.
set(libexec ${root}/usr/libexec/zivizuz)
foreach(tool ZKV Boot)
  execute_process(COMMAND ${libexec}/${tool} NONSENSE RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 64 OR NOT err MATCHES "usage: ${tool} ")
    message(FATAL_ERROR "the installed ${tool} does not run (${rc}): ${err}")
  endif()
endforeach()
set(drive ${scratch}/A)
file(WRITE ${drive}/CONFIG.WIN "FILES=30\r\n")
file(WRITE ${drive}/AUTOEXEC.WIN "ECHO WIN> A:\\RAN.TXT\r\nEXIT\r\n")
find_program(ZIVIZUZ_DOSBOX_PROGRAM dosbox)
set(dosbox ZIVIZUZ_DOSBOX=/nonexistent)
if(ZIVIZUZ_DOSBOX_PROGRAM)
  set(dosbox ZIVIZUZ_DOSBOX=${ZIVIZUZ_DOSBOX_PROGRAM})
endif()
execute_process(COMMAND env PATH=/usr/bin:/bin HOME=${scratch} SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
                        ZIVIZUZ_DRIVES=A=${drive} ${dosbox} ${root}/usr/bin/zivizuz WIN
                WORKING_DIRECTORY ${drive} TIMEOUT 60 RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(ZIVIZUZ_DOSBOX_PROGRAM)
  file(READ ${drive}/RAN.TXT ran HEX)
  if(NOT ran STREQUAL "57494e0d0a")  # WIN CR LF
    message(FATAL_ERROR "the installed program did not restart into DOSBox (${rc}): [${ran}] ${err}")
  endif()
elseif(NOT err MATCHES "ZKV: DOSBox not found")
  message(FATAL_ERROR "the installed program did not find its boot tool (${rc}): ${err}")
endif()
file(REMOVE_RECURSE ${scratch})
