# The README picture check on small trees of its own: a sound one passes,
# and each fault fails with its message.
#
#   cmake -DCHECK=<check_readme_pictures.cmake> -DPICTURE=<a PNG> -DWORK=<scratch folder>
#         -P check_readme_pictures_test.cmake
cmake_minimum_required(VERSION 3.20)

file(READ ${PICTURE} head LIMIT 24 HEX)
string(SUBSTRING "${head}" 32 8 w)
string(SUBSTRING "${head}" 40 8 h)
math(EXPR width "0x${w}")
math(EXPR height "0x${h}")
file(SIZE ${PICTURE} bytes)

# A tree under WORK/<name> whose README holds text, with the picture as
# doc/shot.png, a text file as doc/text.png and a folder doc/dir.png.
function(make_tree name text)
  set(root ${WORK}/${name})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/doc)
  file(COPY_FILE ${PICTURE} ${root}/doc/shot.png)
  file(WRITE ${root}/doc/text.png "not a picture but a text longer than a PNG header\n")
  file(MAKE_DIRECTORY ${root}/doc/dir.png)
  file(WRITE ${root}/README.md "# Title\n\nA paragraph; and more.\n\n${text}\n")
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/expect_check.cmake)
set(failures "")
# Runs the check on the tree (with a byte limit, if given); want is "" for a
# pass, else a text its message must hold.
function(expect name text want)
  make_tree(${name} "${text}")
  set(limit "")
  if(ARGC GREATER 3)
    set(limit -DMAX_BYTES=${ARGV3})
  endif()
  expect_check(${name} "${want}" -DREADME=${WORK}/${name}/README.md ${limit} -P ${CHECK})
  set(failures ${failures} PARENT_SCOPE)
endfunction()

set(good "<img src=\"doc/shot.png\" width=\"${width}\" alt=\"a; b\">")
expect(sound "${good}\n\ntext\n\n<img\nsrc=\"doc/shot.png\"\nwidth=\"${width}\" height=\"${height}\">" "")
expect(no_picture "text only" "shows no picture")
expect(markdown_image "${good}\n![menu](doc/shot.png)" "show pictures as <img")
expect(missing_file "<img src=\"doc/gone.png\" width=\"${width}\" height=\"${height}\">" "no such file")
expect(folder "<img src=\"doc/dir.png\" width=\"1\" height=\"1\">" "no such file")
expect(outside_doc "<img src=\"shot.png\" width=\"${width}\" height=\"${height}\">" "not a .png under doc/")
expect(no_width "<img src=\"doc/shot.png\" height=\"${height}\" alt=\"menu\">" "no width in pixels")
expect(bad_height "<img src=\"doc/shot.png\" width=\"${width}\" height=\"50%\">" "a height not in pixels")
expect(not_png "<img src=\"doc/text.png\" width=\"${width}\" height=\"${height}\">" "not a PNG")
math(EXPR wider "${width} + 1")
expect(wrong_width "<img src=\"doc/shot.png\" width=\"${wider}\">"
       "${width}x${height} pixels, the README says ${wider}x${height}")
expect(wrong_height "<img src=\"doc/shot.png\" width=\"${width}\" height=\"1\">" "the README says ${width}x1")
math(EXPR less "${bytes} - 1")
expect(too_large "${good}" "${bytes} bytes, more than ${less}" ${less})
# One fault among sound pictures is still found.
expect(one_of_two "${good}\n<img src=\"doc/text.png\" width=\"${width}\" height=\"${height}\">" "text.png.*not a PNG")

if(failures)
  list(JOIN failures "\n  " message)
  message(FATAL_ERROR "README picture check:\n  ${message}")
endif()
