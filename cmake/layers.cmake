# The layer table, src/layers.txt: read by the build (one library per
# layer) and by the include check (tests/check_layers.cmake).

# Sets <layers> to the table's folders, top first, and <bindings> to those
# marked "binding".
function(zivizuz_read_layers table layers bindings)
  file(STRINGS ${table} lines)
  set(all "")
  set(marked "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(STRIP "${line}" line)
    if(line STREQUAL "")
      continue()
    endif()
    string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
    list(GET fields 0 folder)
    list(APPEND all ${folder})
    list(LENGTH fields count)
    if(count GREATER 1)
      list(GET fields 1 mark)
      if(NOT mark STREQUAL "binding" OR count GREATER 2)
        message(FATAL_ERROR "${table}: \"${line}\" is no folder with an optional \"binding\"")
      endif()
      list(APPEND marked ${folder})
    endif()
  endforeach()
  set(${layers} ${all} PARENT_SCOPE)
  set(${bindings} ${marked} PARENT_SCOPE)
endfunction()

# The library of a layer's folder: layer_ui, layer_platform_host.
function(zivizuz_layer_target folder target)
  string(REPLACE "/" "_" name "layer_${folder}")
  set(${target} ${name} PARENT_SCOPE)
endfunction()
