# For the tests of the checks run by `cmake -P`: runs one check and adds to
# the caller's failures where it did not pass or fail as wanted.
#
#   expect_check(<name> <want> <arguments of cmake>...)
# want is "" for a pass, else a text the check's message must hold.
function(expect_check name want)
  execute_process(COMMAND ${CMAKE_COMMAND} ${ARGN}
                  RESULT_VARIABLE status ERROR_VARIABLE output OUTPUT_VARIABLE output)
  string(REGEX REPLACE "[ \t\n]+" " " output "${output}")
  if(want STREQUAL "")
    if(NOT status EQUAL 0)
      list(APPEND failures "${name}: should pass, but: ${output}")
    endif()
  elseif(status EQUAL 0)
    list(APPEND failures "${name}: should fail with \"${want}\", but passes")
  elseif(NOT output MATCHES "${want}")
    list(APPEND failures "${name}: should fail with \"${want}\", but: ${output}")
  endif()
  set(failures ${failures} PARENT_SCOPE)
endfunction()
