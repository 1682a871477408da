# The dead-code report on a small program of its own: a library with a
# used function, one that nothing calls and one that only a function of
# its own file calls (which optimisation would inline away); the report
# names the unused one alone. Then one that only a test calls, which fails
# the report unless the allow list names it.
#
#   cmake -DCXX=<c++> -DCHECK=<check_dead_code.sh> -DWORK=<scratch folder> -P check_dead_code_test.cmake
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/lib.cpp "int used(int a) { return a + 1; }
int unused(int a) { return a * 3; }
int onlyCalledBeside(int a) { return a - 2; }
int alsoUsed(int a) { return onlyCalledBeside(a) * 2; }
")
file(WRITE ${WORK}/main.cpp "int used(int); int alsoUsed(int);
int main(int argc, char**) { return used(argc) + alsoUsed(argc); }
")

function(run)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status
                  OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(status ${status} PARENT_SCOPE)
  set(output "${output}" PARENT_SCOPE)
endfunction()

foreach(source IN ITEMS lib main)
  run(${CXX} -O0 -ffunction-sections -c ${source}.cpp -o ${source}.o)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "compiling ${source}.cpp: ${output}")
  endif()
endforeach()
run(${CXX} -Wl,--gc-sections main.o lib.o -o program)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "linking: ${output}")
endif()

run(bash ${CHECK} program -- -- lib.o main.o)
if(status EQUAL 0)
  message(FATAL_ERROR "the report passes a program with an unused function: ${output}")
endif()
if(NOT output MATCHES "\n  unused\\(int\\)\n")
  message(FATAL_ERROR "the report does not name unused(int): ${output}")
endif()
foreach(name IN ITEMS "used" "alsoUsed" "onlyCalledBeside" "main")
  if(output MATCHES "\n  ${name}(\\(|\n)")
    message(FATAL_ERROR "the report names ${name}, which the program uses: ${output}")
  endif()
endforeach()

# Without it, what only a test calls fails the report unless the allow
# list names it (by its whole name: a name it begins with is not enough).
file(WRITE ${WORK}/lib.cpp "int used(int a) { return a + 1; }
int onlyCalledBeside(int a) { return a - 2; }
int alsoUsed(int a) { return onlyCalledBeside(a) * 2; }
int forTests(int a) { return a; }
")
file(WRITE ${WORK}/test.cpp "int forTests(int);
int main(int argc, char**) { return forTests(argc); }
")
foreach(source IN ITEMS lib test)
  run(${CXX} -O0 -ffunction-sections -c ${source}.cpp -o ${source}.o)
endforeach()
run(${CXX} -Wl,--gc-sections main.o lib.o -o program)
run(${CXX} -Wl,--gc-sections test.o lib.o -o test)
file(WRITE ${WORK}/near.txt "# not the name itself\nforTest\nforTests2\n")
foreach(list IN ITEMS "" near.txt)
  if(list STREQUAL "")
    run(bash ${CHECK} program -- test -- lib.o main.o)
  else()
    run(bash ${CHECK} --allow ${list} program -- test -- lib.o main.o)
  endif()
  if(status EQUAL 0 OR NOT output MATCHES "does not allow[^\n]*\n  forTests\\(int\\)\n")
    message(FATAL_ERROR "the report passes forTests(int), which only a test calls, with the list \"${list}\": ${output}")
  endif()
endforeach()

file(WRITE ${WORK}/allowed.txt "# for the tests\n  forTests   # a hook\ngone\n")
run(bash ${CHECK} --allow allowed.txt program -- test -- lib.o main.o)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the report fails a program whose functions are all used or allowed: ${output}")
endif()
if(NOT output MATCHES "only tests use:\n  forTests\\(int\\)\n")
  message(FATAL_ERROR "the report does not list forTests(int) as used by tests alone: ${output}")
endif()
if(NOT output MATCHES "take them off allowed.txt\\):\n  gone\n")
  message(FATAL_ERROR "the report does not name the allowed name that nothing has: ${output}")
endif()
