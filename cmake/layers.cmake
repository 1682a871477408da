# The layer table, src/layers.txt: read by the build (one library per
# layer, linked to the layers it uses) and by the include check
# (tests/check_layers.cmake).

# Sets <layers> to the table's folders, top first, <bindings> to those
# marked "binding", and for each folder F the variable <uses>_F to the
# folders its line names. A malformed line stops the reader.
function(zivizuz_read_layers table layers bindings uses)
  file(STRINGS ${table} lines)
  set(all "")
  set(marked "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(STRIP "${line}" line)
    if(line STREQUAL "")
      continue()
    endif()
    if(NOT line MATCHES "^([^: \t]+)([ \t]+binding)?[ \t]*:(.*)$")
      message(FATAL_ERROR "${table}: \"${line}\" is no \"folder [binding]: used folders\"")
    endif()
    set(folder ${CMAKE_MATCH_1})
    if(CMAKE_MATCH_2)
      list(APPEND marked ${folder})
    endif()
    string(STRIP "${CMAKE_MATCH_3}" used)
    if(used STREQUAL "")
      set(used "")
    else()
      string(REGEX REPLACE "[ \t]+" ";" used "${used}")
    endif()
    list(APPEND all ${folder})
    set(${uses}_${folder} ${used} PARENT_SCOPE)
  endforeach()
  set(${layers} ${all} PARENT_SCOPE)
  set(${bindings} ${marked} PARENT_SCOPE)
endfunction()

# The library of a layer's folder: layer_ui, layer_platform_host.
function(zivizuz_layer_target folder target)
  string(REPLACE "/" "_" name "layer_${folder}")
  set(${target} ${name} PARENT_SCOPE)
endfunction()
