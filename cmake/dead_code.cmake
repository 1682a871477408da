# The dead-code probe: the sources of src/ compiled once more without
# optimisation (so that no call is inlined away) and with a section per
# function, and every executable of the tree linked again from its own
# objects and all of those with --gc-sections. A function of src/ that no
# probe keeps is one nothing uses; one that only the probes of tests,
# benchmarks and fuzz replays keep is one only they use.
# tests/check_dead_code.sh reads them.
zivizuz_read_layers(${PROJECT_SOURCE_DIR}/src/layers.txt layers bindings uses)
# The libraries the executables name, found here once more: what a folder
# finds is known in that folder only.
find_package(GTest REQUIRED)
find_package(benchmark QUIET)
find_package(nlohmann_json 3 QUIET)
set(objects "")
foreach(folder IN LISTS layers)
  zivizuz_layer_target(${folder} layer)
  get_target_property(kind ${layer} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    continue()
  endif()
  get_target_property(sources ${layer} SOURCES)
  add_library(dead_code_${layer} OBJECT ${sources})
  target_link_libraries(dead_code_${layer} PRIVATE ${layer})
  # What the layer compiles with privately, its own definitions among it.
  target_compile_definitions(dead_code_${layer} PRIVATE $<TARGET_PROPERTY:${layer},COMPILE_DEFINITIONS>)
  target_compile_options(dead_code_${layer} PRIVATE -O0 -ffunction-sections)
  list(APPEND objects $<TARGET_OBJECTS:dead_code_${layer}>)
endforeach()

# Every folder of the build, and the executables in it.
function(folders_below dir out)
  set(all ${dir})
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    folders_below(${sub} below)
    list(APPEND all ${below})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()
folders_below(${PROJECT_SOURCE_DIR} folders)

set(programs "")
set(users "")
foreach(dir IN LISTS folders)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(exe IN LISTS targets)
    get_target_property(kind ${exe} TYPE)
    if(NOT kind STREQUAL "EXECUTABLE" OR exe MATCHES "^dead_code_")
      continue()
    endif()
    # The executable's own objects as built; its libraries give the
    # system libraries, every symbol of the layers is defined already.
    add_executable(dead_code_${exe} $<TARGET_OBJECTS:${exe}> ${objects})
    set_target_properties(dead_code_${exe} PROPERTIES LINKER_LANGUAGE CXX)
    target_link_libraries(dead_code_${exe} PRIVATE $<TARGET_PROPERTY:${exe},LINK_LIBRARIES>)
    target_link_options(dead_code_${exe} PRIVATE $<TARGET_PROPERTY:${exe},LINK_OPTIONS> -Wl,--gc-sections)
    if(dir MATCHES "^${PROJECT_SOURCE_DIR}/(src|tools)(/|$)")
      list(APPEND programs $<TARGET_FILE:dead_code_${exe}>)
    else()
      list(APPEND users $<TARGET_FILE:dead_code_${exe}>)
    endif()
  endforeach()
endforeach()

add_test(NAME dead_code_every_function_is_used
  COMMAND bash ${PROJECT_SOURCE_DIR}/tests/check_dead_code.sh --allow ${PROJECT_SOURCE_DIR}/tests/check_dead_code_allowed.txt
          ${programs} -- ${users} -- ${objects}
  COMMAND_EXPAND_LISTS)
add_test(NAME dead_code_report_names_an_unused_function
  COMMAND ${CMAKE_COMMAND} -DCXX=${CMAKE_CXX_COMPILER} -DCHECK=${PROJECT_SOURCE_DIR}/tests/check_dead_code.sh
          -DWORK=${PROJECT_BINARY_DIR}/dead_code_tree -P ${PROJECT_SOURCE_DIR}/tests/check_dead_code_test.cmake)
