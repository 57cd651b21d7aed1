# cmake -DCHECKER=<cmake/check_layers.cmake> -DWORK_DIR=<scratch folder> -P check_layers_test.cmake
#
# The layer check on a small tree of its own: every include and every link
# of a module that breaks a rule is named (in a file of any name that an
# include reaches, and a quoted name that resolves to no file among them),
# and the same tree without them passes.
cmake_minimum_required(VERSION 3.25)

set(tree "${WORK_DIR}/tree")
file(REMOVE_RECURSE "${tree}")

# Files of the tree: path, then its lines; a line ending in "# bad" breaks a
# rule and is left out of the clean tree.
set(files
  "textio/t.h|#include <vector>"
  "platform/api/m.h|#include \"textio/t.h\"|#include <QtCore/QObject>  # bad|#include \"core/state.h\"  # bad"
  "platform/qt/w.h|#include <QWidget>|#include \"platform/api/m.h\"|#include \"../api/m.h\""
  "core/state.h|#include \"platform/api/m.h\"|#include <queue>|#include STATE_EXTRA  # bad"
  "core/c.cpp|#include <core/state.h>|#include \"state.h\"|#include \"../app/refresh.h\"  # bad|#include \"../tests/x.h\"  # bad|#include <QtGlobal>  # bad|#include <qt6/QtCore/qstring.h>  # bad|#include \"upward.ipp\"|#include \"nowhere.h\"  # bad"
  "core/upward.ipp|#include <vector>|#include \"app/refresh.h\"  # bad"
  "files/f.h|#include \"core/state.h\"|#include <QString>  # bad|#include \"platform/qt/w.h\"  # bad"
  "reports/r.cpp|#include \"core/state.h\"|#include \"files/f.h\"  # bad|#  include   <qglobal.h>  # bad|#include <QtCore>  # bad"
  "plot/p.h|#include \"core/state.h\"|#include \"platform/qt/w.h\"  # bad|#include <QtMath>  # bad"
  "dialogs/d.cpp|#include \"plot/p.h\"|#include \"files/f.h\"|#include \"app/refresh.h\"  # bad"
  "app/refresh.h|#include \"dialogs/d.cpp\""
  "app/x.cpp|#include \"refresh.h\"|#include \"engine/exports.h\"|#include \"engine/e.h\"  # bad|#include <QApplication>|#include \"platform/qt/w.h\""
  "engine/exports.h|#include \"textio/t.h\""
  "engine/e.h|#include \"platform/api/m.h\"|#include \"exports.h\"|#include \"core/state.h\"  # bad|#include <QString>  # bad"
  "tests/x.h|#include \"app/refresh.h\"")

# The modules' links, as the build writes them: target, folder, then its
# links; a link ending in "# bad" breaks a rule and is left out of the
# clean tree. The targets that are no module (no folder) are followed:
# what a module links through them counts as its own link.
set(links
  "quiblen_textio|textio|-lQt6Core  # bad"
  "quiblen_platform_api|platform/api|quiblen_textio|dl|/usr/lib/x86_64-linux-gnu/libQt6Widgets.so.6  # bad"
  "quiblen_platform_qt|platform/qt|quiblen_platform_api|Qt6::Widgets|Qt6::Core"
  "quiblen_core|core|quiblen_platform_api|Qt6::Core  # bad"
  "quiblen_files|files|quiblen_core|quiblen_dialogs  # bad|quiblen_test_sets  # bad"
  "quiblen_reports|reports|quiblen_core|quiblen_platform_qt  # bad"
  "quiblen_plot|plot|quiblen_core|$<$<BOOL:1>:Qt6::Gui>  # bad|$<$<BOOL:1>:plot_glue>  # bad|plot_math"
  "quiblen_dialogs|dialogs|quiblen_plot|quiblen_files|quiblen_platform_qt  # bad"
  "quiblen_app|app|quiblen_dialogs|quiblen_platform_qt|Qt6::Widgets|-Wl,--undefined=QUIBLEN_PAGE_NOT_SHOWN|quiblen_engine  # bad"
  "quiblen_engine_obj|engine|quiblen_textio|quiblen_core  # bad"
  "quiblen_engine|engine|quiblen_textio"
  "quiblen_sablon|engine|quiblen_textio|-Wl,--exclude-libs,ALL"
  "plot_glue||m|plot_gui_glue"
  "plot_gui_glue||Qt6::Gui"
  "plot_math||m|$<LINK_ONLY:plot_math>")

function(write_tree clean)
  file(REMOVE_RECURSE "${tree}")
  foreach(entry IN LISTS files)
    string(REPLACE "|" ";" parts "${entry}")
    list(POP_FRONT parts path)
    set(text "")
    foreach(line IN LISTS parts)
      if(line MATCHES "# bad$")
        if(clean)
          continue()
        endif()
        string(REGEX REPLACE "[ ]*# bad$" "" line "${line}")
      endif()
      string(APPEND text "${line}\n")
    endforeach()
    file(WRITE "${tree}/${path}" "${text}")
  endforeach()
  set(text "")
  foreach(entry IN LISTS links)
    string(REPLACE "|" ";" parts "${entry}")
    set(kept "")
    foreach(part IN LISTS parts)
      if(part MATCHES "# bad$")
        if(clean)
          continue()
        endif()
        string(REGEX REPLACE "[ ]*# bad$" "" part "${part}")
      endif()
      list(APPEND kept "${part}")
    endforeach()
    list(JOIN kept "|" kept)
    string(APPEND text "${kept}\n")
  endforeach()
  file(WRITE "${tree}/links.txt" "${text}")
endfunction()

function(run_check result output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -DLINKS_FILE=${tree}/links.txt -P ${CHECKER}
                  RESULT_VARIABLE r ERROR_VARIABLE e OUTPUT_VARIABLE o)
  set(${result} "${r}" PARENT_SCOPE)
  set(${output} "${e}${o}" PARENT_SCOPE)
endfunction()

write_tree(FALSE)
run_check(result output)
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with broken layers")
endif()
set(expected
  "platform/api/m.h: #include <QtCore/QObject>\n    platform/api/ is free of Qt"
  "platform/api/m.h: #include \"core/state.h\"\n    resolves to core/state.h: platform/ includes only"
  "core/state.h: #include STATE_EXTRA\n    an include whose name is not a literal"
  "core/c.cpp: #include \"../app/refresh.h\"\n    resolves to app/refresh.h: core/ includes only"
  "core/c.cpp: #include \"../tests/x.h\"\n    resolves to tests/x.h: the layers include nothing of tests/"
  "core/c.cpp: #include <QtGlobal>\n    core/ is free of Qt"
  "core/c.cpp: #include <qt6/QtCore/qstring.h>\n    core/ is free of Qt"
  "core/c.cpp: #include \"nowhere.h\"\n    a quoted name that resolves to no file cannot be checked"
  "core/upward.ipp: #include \"app/refresh.h\"\n    resolves to app/refresh.h: core/ includes only"
  "files/f.h: #include <QString>\n    files/ is free of Qt"
  "files/f.h: #include \"platform/qt/w.h\"\n    resolves to platform/qt/w.h: files/ is free of Qt"
  "reports/r.cpp: #include \"files/f.h\"\n    resolves to files/f.h: reports/ includes only"
  "reports/r.cpp: #  include   <qglobal.h>\n    reports/ is free of Qt"
  "reports/r.cpp: #include <QtCore>\n    reports/ is free of Qt"
  "plot/p.h: #include \"platform/qt/w.h\"\n    resolves to platform/qt/w.h: plot/ is free of Qt"
  "plot/p.h: #include <QtMath>\n    plot/ is free of Qt"
  "dialogs/d.cpp: #include \"app/refresh.h\"\n    resolves to app/refresh.h: dialogs/ includes only"
  "app/x.cpp: #include \"engine/e.h\"\n    resolves to engine/e.h: of engine/ only app/ includes"
  "engine/e.h: #include \"core/state.h\"\n    resolves to core/state.h: engine/ includes only"
  "engine/e.h: #include <QString>\n    engine/ is free of Qt")
set(expected_links
  "quiblen_textio (textio/) links -lQt6Core\n    textio/ is free of Qt"
  "quiblen_platform_api (platform/api/) links /usr/lib/x86_64-linux-gnu/libQt6Widgets.so.6\n    platform/api/ is free of Qt"
  "quiblen_core (core/) links Qt6::Core\n    core/ is free of Qt"
  "quiblen_files (files/) links quiblen_dialogs\n    files/ links only its own folder and the layers below it"
  "quiblen_files (files/) links quiblen_test_sets\n    the layers link nothing of quiblen_test_sets"
  "quiblen_reports (reports/) links quiblen_platform_qt\n    reports/ is free of Qt"
  "quiblen_plot (plot/) links $<$<BOOL:1>:Qt6::Gui>\n    plot/ is free of Qt"
  "quiblen_plot (plot/) links Qt6::Gui (through $<$<BOOL:1>:plot_glue>, plot_gui_glue)\n    plot/ is free of Qt"
  "quiblen_dialogs (dialogs/) links quiblen_platform_qt\n    dialogs/ includes nothing of platform/qt/"
  "quiblen_app (app/) links quiblen_engine\n    nothing links engine/"
  "quiblen_engine_obj (engine/) links quiblen_core\n    engine/ links only engine/, textio/ and platform/api/")
# Compared with their white space made single blanks (the message is
# indented as CMake prints it).
string(REGEX REPLACE "[ \t\n]+" " " flat "${output}")
foreach(fragment IN LISTS expected expected_links)
  string(REGEX REPLACE "[ \t\n]+" " " flat_fragment "${fragment}")
  string(FIND "${flat}" "${flat_fragment}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not name:\n${fragment}\nIt said:\n${output}")
  endif()
endforeach()
string(REGEX MATCHALL "[a-z/_]+\\.(h|cpp|ipp): #" named "${output}")
list(LENGTH named count)
list(LENGTH expected wanted)
if(NOT count EQUAL wanted)
  message(FATAL_ERROR "the check named ${count} includes, not ${wanted}:\n${output}")
endif()
string(REGEX MATCHALL "\\) links " named "${output}")
list(LENGTH named count)
list(LENGTH expected_links wanted)
if(NOT count EQUAL wanted)
  message(FATAL_ERROR "the check named ${count} links, not ${wanted}:\n${output}")
endif()

write_tree(TRUE)
run_check(result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the check refused a tree whose layers hold:\n${output}")
endif()
file(REMOVE_RECURSE "${tree}")
