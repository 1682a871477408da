# Checks shared by the install and package tests, on an installed tree.

# Each path (relative to root) must be there.
function(expect_files root)
  foreach(f ${ARGN})
    if(NOT EXISTS ${root}/${f})
      message(FATAL_ERROR "not installed: ${f}")
    endif()
  endforeach()
endfunction()

# The program runs and prints its usage text, ending with status 255.
function(expect_usage program)
  execute_process(COMMAND ${program} -? RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 255 OR NOT out MATCHES "ZIVIZUZ {Option}")
    message(FATAL_ERROR "${program} -? gave ${rc}:\n${out}${err}")
  endif()
endfunction()
