# cmake -DCHECKER=<cmake/check_callers.cmake> -DCXXFILT=<c++filt> -DWORK_DIR=<scratch folder>
#       -P check_callers_test.cmake
#
# The check of routines without a caller on link maps, a table file and
# sources of its own: a routine nothing calls, a row whose routine the
# program calls, a row whose header does not declare its routine and one
# whose test does not call it are each named; so are a name in backticks
# on the page that no source holds, a path that no file or folder has and
# a link that leads nowhere; the same tree without them passes; and the
# routines of the table (and no others) become the roots of the second
# links.
cmake_minimum_required(VERSION 3.25)

set(tree "${WORK_DIR}/tree")

# The routines (all in namespace core, no arguments) by what the links did
# with them: dropped or kept by the first links (program and library),
# then by the second ones, which keep the routines of the table too.
#   KEPT      listed; calls helper
#   helper    called by KEPT alone
#   live      called by the program
#   dead      called by nothing                         # bad: listed nowhere
#   STALE     listed, called by the program             # bad
#   UNTESTED  listed, its test does not call it (names   # bad
#             it in comments and a string only)
#   UNDECLARED listed, its header does not declare it   # bad
#   ENGINE    listed, in the library
function(mangled name out)
  string(LENGTH "${name}" length)
  set(${out} "_ZN4core${length}${name}Ev" PARENT_SCOPE)
endfunction()

function(write_map file dropped kept)
  set(text "Archive member included to satisfy reference by file (symbol)\n\nDiscarded input sections\n\n")
  list(REMOVE_ITEM dropped "")
  list(REMOVE_ITEM kept "")
  foreach(name IN LISTS dropped)
    mangled(${name} m)
    string(APPEND text " .text.${m}\n                0x0000000000000000       0x1c core/libquiblen_core.a(k.cpp.o)\n")
  endforeach()
  string(APPEND text " .text._ZNSt6vectorIiSaIiEE9push_backERKi\n"
         "                0x0000000000000000       0x10 core/libquiblen_core.a(k.cpp.o)\n")
  string(APPEND text "\nMemory Configuration\n\nLinker script and memory map\n\n")
  foreach(name IN LISTS kept)
    mangled(${name} m)
    string(APPEND text " .text.${m}\n                0x0000000000001000       0x1c core/libquiblen_core.a(k.cpp.o)\n")
  endforeach()
  file(WRITE "${tree}/maps/${file}" "${text}")
endfunction()

function(write_tree clean)
  file(REMOVE_RECURSE "${tree}")
  if(clean)
    set(dead_dropped "")
    set(stale_dropped "")
    set(called live dead STALE)
    set(rows "| `core/k.h` | `KEPT`, `UNTESTED`, `UNDECLARED` | `tests/k_test.cpp` |")
    set(declared "void UNDECLARED();")
    set(tested "UNTESTED();")
    # Names as the map gives them: qualified, a prefix, a module, folders
    # and files anywhere in the tree, a program's name, a link.
    set(map "`core::KEPT` in `core/k.h` ([k.h](core/k.h)), `UN*`, `core/k`, `tests/`, `e_test.cpp`, `engine-core`")
  else()
    set(dead_dropped dead)
    set(called live STALE)
    set(rows "| `core/k.h` | `KEPT`, `UNTESTED` | `tests/k_test.cpp` |\n| `core/k.h` | `STALE`, `UNDECLARED` | `tests/k_test.cpp` |")
    set(declared "")
    # named in comments and a string only
    set(tested "// UNTESTED() is left for later\n/* UNTESTED();\n*/ const char* s = \"UNTESTED();\";")
    # A routine, a member, a file and a folder gone, and a link to a file
    # gone.
    set(map "`readGone` and `core::Gone` in `core/gone.h` ([gone](core/gone.cpp)), `core/`, `gone/`")
  endif()
  string(APPEND rows "\n| `engine/e.h` | `ENGINE` | `tests/e_test.cpp` |")
  write_map(quiblen.map "KEPT;helper;UNTESTED;UNDECLARED;${dead_dropped}" "${called}")
  write_map(quiblen_sablon.map "ENGINE" "")
  write_map(quiblen_kept.map "${dead_dropped}" "KEPT;helper;UNTESTED;UNDECLARED;${called}")
  write_map(quiblen_sablon_kept.map "" "ENGINE")
  file(WRITE "${tree}/layout.md"
       "# Tree\n\nRoutines kept without a caller in the program, with their tests:\n\n"
       "| header | routines | test |\n|---|---|---|\n${rows}\n\n## Next\n\n| a | b |\n|---|---|\n| `KEPT` | `ENGINE` | `k_test.cpp` |\n\n"
       "The map: ${map}.\n")
  file(WRITE "${tree}/core/k.h" "namespace core {\nvoid KEPT();\nvoid UNTESTED();\nvoid STALE();\n${declared}\n}\n")
  file(WRITE "${tree}/engine/e.h" "namespace engine {\nvoid ENGINE(int n);\n}\n")
  file(WRITE "${tree}/tests/k_test.cpp" "KEPT();\nSTALE();\nUNDECLARED();\n${tested}\n")
  file(WRITE "${tree}/tests/e_test.cpp" "engine::ENGINE(1);\n")
endfunction()

function(run_check result output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DMAPS_DIR=${tree}/maps -DTABLES=${tree}/layout.md
                          -DSOURCE_DIR=${tree} -DCXXFILT=${CXXFILT} ${ARGN} -P ${CHECKER}
                  RESULT_VARIABLE r ERROR_VARIABLE e OUTPUT_VARIABLE o)
  set(${result} "${r}" PARENT_SCOPE)
  set(${output} "${e}${o}" PARENT_SCOPE)
endfunction()

write_tree(FALSE)
run_check(result output)
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a routine that nothing calls")
endif()
set(expected
  "core::dead(): called nowhere"
  "STALE: layout.md lists it as kept without a caller, but the program calls core::STALE"
  "UNDECLARED: layout.md names its header core/k.h, which does not declare it"
  "UNTESTED: its test tests/k_test.cpp (layout.md) does not call it"
  "`readGone`: layout.md names it, but no source holds the name readGone"
  "`core::Gone`: layout.md names it, but no source holds the name Gone"
  "`core/gone.h`: layout.md names it, but the source tree holds no such file or folder"
  "`gone/`: layout.md names it, but the source tree holds no such file or folder"
  "core/gone.cpp: layout.md links to it, but there is no such file")
string(REGEX REPLACE "[ \t\n]+" " " flat "${output}")
foreach(fragment IN LISTS expected)
  string(FIND "${flat}" "${fragment}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not say:\n${fragment}\nIt said:\n${output}")
  endif()
endforeach()
foreach(fine KEPT helper live ENGINE "std::")
  string(FIND "${flat}" "${fine}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the check named ${fine}, which breaks no rule:\n${output}")
  endif()
endforeach()

# The roots of the second links: the routines of the table that the first
# link of each dropped.
run_check(result output -DROOTS=ON)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the check could not write the roots:\n${output}")
endif()
file(READ "${tree}/maps/program_roots.rsp" program)
file(READ "${tree}/maps/library_roots.rsp" library)
set(wanted "--undefined=_ZN4core4KEPTEv\n--undefined=_ZN4core8UNTESTEDEv\n--undefined=_ZN4core10UNDECLAREDEv\n")
if(NOT program STREQUAL wanted OR NOT library STREQUAL "--undefined=_ZN4core6ENGINEEv\n")
  message(FATAL_ERROR "the roots are not the routines of the table:\n${program}\n${library}")
endif()

write_tree(TRUE)
run_check(result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the check refused a tree whose routines all have callers or rows:\n${output}")
endif()
file(REMOVE_RECURSE "${tree}")
