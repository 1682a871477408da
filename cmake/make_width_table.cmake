# Writes the East Asian width table of the console's glyphs
# (src/platform/console/east_asian_width.h) from the Unicode data file
# EastAsianWidth.txt (Debian's unicode-data). Wide holds the classes W and
# F and the blocks the file's header says default to W; ambiguous holds A.
#
#   cmake -DDATA=/usr/share/unicode/EastAsianWidth.txt -DOUT=<header> [-DCHECK=ON] -P make_width_table.cmake
#
# With CHECK on it writes nothing and fails unless <header> is what it
# would write.
cmake_minimum_required(VERSION 3.20)
if(NOT EXISTS "${DATA}")
  message(FATAL_ERROR "No Unicode data at \"${DATA}\" (install unicode-data)")
endif()
file(STRINGS ${DATA} lines)

# "00ABCD-00ABCF": ranges that sort by text in code point order.
function(padded hex out)
  string(LENGTH "${hex}" length)
  while(length LESS 6)
    string(PREPEND hex "0")
    math(EXPR length "${length} + 1")
  endwhile()
  set(${out} ${hex} PARENT_SCOPE)
endfunction()

set(version "")
set(wide "")
set(ambiguous "")
set(in_defaults FALSE)
foreach(line IN LISTS lines)
  if(line MATCHES "^# EastAsianWidth-([0-9.]+)\\.txt")
    set(version ${CMAKE_MATCH_1})
  elseif(line MATCHES "default to \"W\"")
    set(in_defaults TRUE)
  elseif(in_defaults AND line MATCHES "^#.*U\\+([0-9A-F]+)\\.\\.U\\+([0-9A-F]+)")
    padded(${CMAKE_MATCH_1} first)
    padded(${CMAKE_MATCH_2} last)
    list(APPEND wide "${first}-${last}")
  elseif(line MATCHES "^([0-9A-F]+)(\\.\\.([0-9A-F]+))?;(W|F|A)( |#|$)")
    set(in_defaults FALSE)
    set(class ${CMAKE_MATCH_4})
    padded(${CMAKE_MATCH_1} first)
    if(CMAKE_MATCH_3)
      padded(${CMAKE_MATCH_3} last)
    else()
      set(last ${first})
    endif()
    if(class STREQUAL "A")
      list(APPEND ambiguous "${first}-${last}")
    else()
      list(APPEND wide "${first}-${last}")
    endif()
  elseif(NOT line MATCHES "^#")
    set(in_defaults FALSE)
  endif()
endforeach()
if(version STREQUAL "" OR NOT wide OR NOT ambiguous)
  message(FATAL_ERROR "\"${DATA}\" is no EastAsianWidth.txt")
endif()

function(hex value out)
  math(EXPR text "${value}" OUTPUT_FORMAT HEXADECIMAL)
  string(SUBSTRING "${text}" 2 -1 digits)
  string(TOUPPER "${digits}" digits)
  string(REGEX REPLACE "^0+([0-9A-F][0-9A-F][0-9A-F][0-9A-F])" "\\1" digits "000${digits}")
  set(${out} "0x${digits}" PARENT_SCOPE)
endfunction()

# The ranges sorted, touching and overlapping ones merged, as C++ rows.
function(table_rows ranges out)
  list(SORT ranges)
  set(rows "")
  set(count 0)
  set(open FALSE)
  foreach(range IN LISTS ranges ".")
    if(NOT range STREQUAL ".")
      string(REPLACE "-" ";" pair ${range})
      list(GET pair 0 first)
      list(GET pair 1 last)
      math(EXPR first "0x${first}")
      math(EXPR last "0x${last}")
      if(open)
        math(EXPR next "${current_last} + 1")
        if(first LESS_EQUAL next)
          if(last GREATER current_last)
            set(current_last ${last})
          endif()
          continue()
        endif()
      endif()
    endif()
    if(open)
      hex(${current_first} a)
      hex(${current_last} b)
      math(EXPR column "${count} % 6")
      if(column EQUAL 0)
        string(APPEND rows "\n   ")
      endif()
      string(APPEND rows " {${a}, ${b}},")
      math(EXPR count "${count} + 1")
    endif()
    if(NOT range STREQUAL ".")
      set(current_first ${first})
      set(current_last ${last})
      set(open TRUE)
    endif()
  endforeach()
  set(${out} "${rows}" PARENT_SCOPE)
endfunction()

table_rows("${wide}" wide_rows)
table_rows("${ambiguous}" ambiguous_rows)
set(text "// Generated from EastAsianWidth.txt of Unicode ${version} by
// cmake/make_width_table.cmake; do not edit, run it again (see there).
#pragma once

namespace platform::east_asian_width {

inline constexpr char UNICODE_VERSION[] = \"${version}\";

struct Range {
  char32_t first, last;
};

// The rows are laid out here, not by the formatter.
// clang-format off
// East_Asian_Width W and F, and the blocks that default to W.
inline constexpr Range WIDE[] = {${wide_rows}
};

// East_Asian_Width A.
inline constexpr Range AMBIGUOUS[] = {${ambiguous_rows}
};
// clang-format on

}  // namespace platform::east_asian_width
")
if(CHECK)
  file(READ ${OUT} stored)
  if(NOT stored STREQUAL text)
    message(FATAL_ERROR "${OUT} is not what this script makes of ${DATA}; run it without -DCHECK=ON to write it")
  endif()
else()
  file(WRITE ${OUT} "${text}")
endif()
