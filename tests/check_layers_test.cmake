# The include check on small trees of its own: a sound one passes, and each
# kind of break fails with its message.
#
#   cmake -DCHECK=<check_layers.cmake> -DWORK=<scratch folder> -P check_layers_test.cmake
cmake_minimum_required(VERSION 3.20)

# Writes a tree under WORK/<name>: the table, then each "path|text" file.
function(make_tree name)
  set(root ${WORK}/${name})
  file(REMOVE_RECURSE ${root})
  file(WRITE ${root}/src/layers.txt "windows: ui platform\nmenu: platform\nui: platform\nplatform/host binding: platform\nplatform:\n")
  file(WRITE ${root}/src/main.cpp "#include \"platform/host/main.h\"\n#include \"windows/w.h\"\n")
  file(WRITE ${root}/tools/tool.cpp "#include <unistd.h>\n#include \"platform/host/main.h\"\n")
  file(WRITE ${root}/src/windows/w.h "#include \"ui/u.h\"\n#include \"platform/p.h\"\n")
  file(WRITE ${root}/src/menu/m.h "#include \"platform/p.h\"\n")
  file(WRITE ${root}/src/ui/u.h "#include <string>\n#include \"platform/p.h\"\n#include \"u2.h\"\n")
  file(WRITE ${root}/src/platform/p.h "#include <cstdint>\n")
  file(WRITE ${root}/src/platform/host/main.h "#include <unistd.h>\n#include \"platform/p.h\"\n")
  foreach(entry IN LISTS ARGN)
    string(FIND "${entry}" "|" bar)
    string(SUBSTRING "${entry}" 0 ${bar} path)
    math(EXPR start "${bar} + 1")
    string(SUBSTRING "${entry}" ${start} -1 text)
    file(WRITE ${root}/${path} "${text}\n")
  endforeach()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/expect_check.cmake)
set(failures "")
# Runs the check on the tree; want is "" for a pass, else a text its
# message must hold.
function(expect name want)
  expect_check(${name} "${want}" -DSRC=${WORK}/${name}/src -DTOOLS=${WORK}/${name}/tools -P ${CHECK})
  set(failures ${failures} PARENT_SCOPE)
endfunction()

make_tree(sound)
expect(sound "")

make_tree(up "src/ui/u.cpp|#include \"windows/w.h\"")
expect(up "src/ui/u.cpp: includes windows/w.h, which points up \\(windows is above ui\\)")

make_tree(circle "src/platform/p.cpp|#include \"ui/u.h\"")
expect(circle "round a circle: ui, platform")

make_tree(binding "src/windows/w.cpp|#include \"platform/host/main.h\"")
expect(binding "src/windows/w.cpp: includes platform/host/main.h, which only the programs may include")

make_tree(unlisted "src/extra/e.cpp|#include \"platform/p.h\"")
expect(unlisted "src/extra/e.cpp: the folder extra is not in the layer table")

make_tree(relative "src/ui/u.cpp|#include \"../windows/w.h\"")
expect(relative "includes \"../windows/w.h\": name the folder")

make_tree(host_header "src/platform/q.cpp|#include <sys/stat.h>")
expect(host_header "src/platform/q.cpp: includes the host header <sys/stat.h> outside platform/host")

# The table is a graph: a layer includes only what its line names, and the
# lines themselves point down and round no circle.
make_tree(sideways "src/menu/m.cpp|#include \"ui/u.h\"")
expect(sideways "src/menu/m.cpp: includes ui/u.h, but the line of menu does not name ui")

make_tree(unnamed_below "src/windows/w.cpp|#include \"menu/m.h\"")
expect(unnamed_below "src/windows/w.cpp: includes menu/m.h, but the line of windows does not name menu")

make_tree(table_up "src/layers.txt|windows: ui platform\nmenu: platform\nui: platform menu\nplatform/host binding: platform\nplatform:")
expect(table_up "layers.txt: ui uses menu, which points up \\(menu is not below ui\\)")

make_tree(table_circle "src/layers.txt|windows: ui platform\nmenu: platform\nui: platform windows\nplatform/host binding: platform\nplatform:")
expect(table_circle "the table's lines use each other round a circle: windows, ui")

make_tree(table_unknown "src/layers.txt|windows: ui platform filer\nmenu: platform\nui: platform\nplatform/host binding: platform\nplatform:")
expect(table_unknown "layers.txt: windows uses filer, which the table does not list")

make_tree(table_malformed "src/layers.txt|windows ui platform\nmenu: platform\nui: platform\nplatform/host binding: platform\nplatform:")
expect(table_malformed "\"windows ui platform\" is no \"folder \\[binding\\]: used folders\"")

if(failures)
  string(REPLACE ";" "\n" text "${failures}")
  message(FATAL_ERROR "${text}")
endif()
