# cmake -DMAPS_DIR=<folder> -DTABLES=<docs/layout.md> -DSOURCE_DIR=<root> -DCXXFILT=<c++filt>
#       [-DROOTS=ON] -P check_callers.cmake
#
# Every routine of the program's folders has a caller in the program or the
# fitting library, or is one that docs/layout.md lists as kept without a
# caller (each with the test that calls it), or is called by one of those.
#
# MAPS_DIR holds the link maps of the program and of the fitting library
# linked for this check (CMakeLists.txt, QUIBLEN_CALLER_CHECK): every object
# of every module in, each function in a section of its own, and every
# section that nothing reaches dropped (--gc-sections). First from the
# program's entry and the library's exported entries alone (quiblen.map,
# quiblen_sablon.map): a routine of the program's namespaces whose section
# both links dropped has no caller in the program. With ROOTS=ON this script
# then writes, for each link, the linker's options that keep the routines
# docs/layout.md lists (program_roots.rsp, library_roots.rsp), and the program
# and the library are linked once more with them (quiblen_kept.map,
# quiblen_sablon_kept.map): a routine dropped there too is called nowhere,
# neither by the program nor by a routine kept for a caller to come.
#
# TABLES (docs/layout.md) has two tables of routines kept without a caller in
# the program, each under a line that begins with "Routines kept without a
# caller" (those the design asks for) or "Seams kept for
# the tests" (those only the tests call), with a row per header:
#   | `<header>` | `<routine>`, `<routine>` ... | `<test>` |
# A routine is named as in its header, with its class where it is a member
# (`RecordingGraphics::lines`); an entry stands for every overload of the
# name. Constructors, destructors, operators, lambdas and the instances of
# templates are parts of the routines that use them and are not named.
#
# Fails, naming each routine and what to do, when a routine is called
# nowhere, when a routine of the tables has a caller in the program (or is
# gone), when its header does not declare it, and when its test does not
# name it.
#
# The page is also a map of the sources, so the check fails too, naming
# each, where a name in backticks anywhere on it (a routine, type, block,
# constant, file or folder) is found nowhere in the source tree, or a link
# of the page leads to no file (see check_page_names below).
cmake_minimum_required(VERSION 3.25)

foreach(input MAPS_DIR TABLES SOURCE_DIR CXXFILT)
  if(NOT ${input})
    message(FATAL_ERROR "check_callers.cmake: ${input} not given")
  endif()
endforeach()

# The sections of functions of the program's namespaces (and of anonymous
# namespaces and file-local functions in its sources), by mangled name:
# those dropped (<out>_dropped) and kept (<out>_kept) by the link of a map.
set(ours "(_ZN[rVKRO]*(3app|4core|7dialogs|6engine|5files|8platform|4plot|7reports|6textio|12_GLOBAL__N_1)|_ZL)")
function(read_map name out)
  set(map "${MAPS_DIR}/${name}")
  if(NOT EXISTS "${map}")
    message(FATAL_ERROR "check_callers.cmake: no link map ${map} (build the configuration first)")
  endif()
  file(READ "${map}" text)
  string(FIND "${text}" "\nLinker script and memory map" split)
  if(split EQUAL -1)
    message(FATAL_ERROR "check_callers.cmake: ${map} is not a link map of GNU ld")
  endif()
  string(SUBSTRING "${text}" 0 ${split} discarded)
  string(SUBSTRING "${text}" ${split} -1 kept)
  foreach(part discarded kept)
    string(REGEX MATCHALL "\n \\.text\\.${ours}[^ \n]*" names "${${part}}")
    list(TRANSFORM names REPLACE "^\n \\.text\\." "")
    list(REMOVE_DUPLICATES names)
    set(${part} "${names}")
  endforeach()
  if(kept)
    list(REMOVE_ITEM discarded ${kept})
  endif()
  set(${out}_dropped "${discarded}" PARENT_SCOPE)
  set(${out}_kept "${kept}" PARENT_SCOPE)
endfunction()

# Those dropped by both links of a pair.
function(dropped_by_both program library out)
  read_map(${program} p)
  read_map(${library} l)
  set(both ${p_dropped} ${l_dropped})
  list(REMOVE_DUPLICATES both)
  if(p_kept OR l_kept)
    list(REMOVE_ITEM both ${p_kept} ${l_kept})
  endif()
  set(${out} "${both}" PARENT_SCOPE)
  set(${out}_program "${p_dropped}" PARENT_SCOPE)
  set(${out}_library "${l_dropped}" PARENT_SCOPE)
  set(${out}_kept ${p_kept} ${l_kept} PARENT_SCOPE)
endfunction()

# The routine each mangled name stands for, as the sources name it
# (core::GAMMQ for "core::GAMMQ(float, float)"), in <out>, and its whole
# signature in <out>_signatures; "-" for what is no routine of its own (see
# above).
function(routine_names mangled out)
  set(names "")
  set(signatures "")
  if(mangled)
    list(JOIN mangled "\n" text)
    string(RANDOM LENGTH 12 tag)
    set(file "${MAPS_DIR}/names_${tag}.txt")
    file(WRITE "${file}" "${text}\n")
    execute_process(COMMAND "${CXXFILT}" INPUT_FILE "${file}" OUTPUT_VARIABLE demangled RESULT_VARIABLE result)
    file(REMOVE "${file}")
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "check_callers.cmake: ${CXXFILT} failed")
    endif()
    string(REGEX REPLACE "\\[abi:[a-z0-9]+\\]" "" demangled "${demangled}")
    string(REPLACE "(anonymous namespace)" "{anonymous}" demangled "${demangled}")
    string(REGEX REPLACE "operator(\\(\\)|\\[\\]|[-+*/%^&|~!=<>,]+)" "operator@" demangled "${demangled}")
    string(REPLACE ";" "" demangled "${demangled}")
    string(REPLACE "\n" ";" demangled "${demangled}")
    foreach(signature IN LISTS demangled)
      if(signature STREQUAL "")
        continue()
      endif()
      # The name: what precedes the parameters (the first parenthesis
      # outside angle brackets), after the return type (the last blank
      # outside them).
      string(LENGTH "${signature}" length)
      set(depth 0)
      set(start 0)
      set(end ${length})
      set(at 0)
      while(at LESS length)
        string(SUBSTRING "${signature}" ${at} 1 c)
        if(c STREQUAL "<")
          math(EXPR depth "${depth} + 1")
        elseif(c STREQUAL ">")
          math(EXPR depth "${depth} - 1")
        elseif(depth EQUAL 0 AND c STREQUAL " ")
          math(EXPR start "${at} + 1")
        elseif(depth EQUAL 0 AND c STREQUAL "(")
          set(end ${at})
          break()
        endif()
        math(EXPR at "${at} + 1")
      endwhile()
      math(EXPR span "${end} - ${start}")
      string(SUBSTRING "${signature}" ${start} ${span} name)
      string(REGEX REPLACE "^{anonymous}::" "" name "${name}")
      string(REGEX MATCH "[^:]+$" last "${name}")
      string(REGEX MATCH "([^:]+)::[^:]+$" class "${name}")
      set(class "${CMAKE_MATCH_1}")
      if(signature MATCHES "{lambda\\(" OR name MATCHES "<|operator@|^$" OR last MATCHES "^~"
         OR last STREQUAL class)
        set(name "-")
      endif()
      list(APPEND names "${name}")
      list(APPEND signatures "${signature}")
    endforeach()
  endif()
  set(${out} "${names}" PARENT_SCOPE)
  set(${out}_signatures "${signatures}" PARENT_SCOPE)
endfunction()

# Whether a routine's name is that of an entry of the tables: the same, or
# ending in "::" and the entry.
function(names_entry routine entry out)
  set(match FALSE)
  set(from -1)
  string(LENGTH "${entry}" entry_length)
  string(LENGTH "${routine}" routine_length)
  if(routine STREQUAL entry)
    set(match TRUE)
  else()
    math(EXPR from "${routine_length} - ${entry_length} - 2")
  endif()
  if(NOT match AND from GREATER_EQUAL 0)
    string(SUBSTRING "${routine}" ${from} -1 tail)
    if(tail STREQUAL "::${entry}")
      set(match TRUE)
    endif()
  endif()
  set(${out} ${match} PARENT_SCOPE)
endfunction()

# The tables: every entry in `entries`, its header in
# header_<i>, its test in test_<i>; rows that cannot be read in
# `problems`.
file(STRINGS "${TABLES}" lines)
get_filename_component(tables_name "${TABLES}" NAME)
set(in_table FALSE)
set(rows 0)
set(entries "")
set(problems "")
foreach(line IN LISTS lines)
  if(line MATCHES "^(Routines kept without a caller|Seams kept for the tests)")
    set(in_table TRUE)
    set(rows 0)
    continue()
  endif()
  if(NOT in_table)
    continue()
  endif()
  if(line MATCHES "^\\|[ ]*`([^`]+)`[ ]*\\|(.*)\\|[ ]*`([^`]+)`[ ]*\\|[ ]*$")
    math(EXPR rows "${rows} + 1")
    set(header "${CMAKE_MATCH_1}")
    set(test "${CMAKE_MATCH_3}")
    string(REGEX MATCHALL "`[^`]+`" names "${CMAKE_MATCH_2}")
    list(TRANSFORM names REPLACE "`" "")
    foreach(entry IN LISTS names)
      list(LENGTH entries i)
      list(APPEND entries "${entry}")
      set(header_${i} "${header}")
      set(test_${i} "${test}")
    endforeach()
  elseif(line MATCHES "^\\|")
    math(EXPR rows "${rows} + 1")
    if(NOT line MATCHES "^[|: -]+$" AND NOT line MATCHES "^\\|[ ]*header[ ]*\\|")
      string(APPEND problems
             "\n  ${tables_name}: a row of a table of routines kept without a caller, not read as"
             " | `<header>` | `<routine>`, ... | `<test>` |:\n    ${line}")
    endif()
  elseif(rows GREATER 0)
    set(in_table FALSE)
  endif()
endforeach()

dropped_by_both(quiblen.map quiblen_sablon.map uncalled)
routine_names("${uncalled}" uncalled_names)

if(ROOTS)
  # The linker's options that keep each routine the tables name (and what
  # it calls), for the link that dropped it.
  foreach(link program library)
    set(options_${link} "")
  endforeach()
  set(i 0)
  foreach(mangled IN LISTS uncalled)
    list(GET uncalled_names ${i} name)
    math(EXPR i "${i} + 1")
    if(name STREQUAL "-" OR mangled MATCHES "^_ZL|_GLOBAL__N_")
      continue()
    endif()
    foreach(entry IN LISTS entries)
      names_entry("${name}" "${entry}" match)
      if(match)
        foreach(link program library)
          if(mangled IN_LIST uncalled_${link})
            string(APPEND options_${link} "--undefined=${mangled}\n")
          endif()
        endforeach()
        break()
      endif()
    endforeach()
  endforeach()
  foreach(link program library)
    file(WRITE "${MAPS_DIR}/${link}_roots.rsp.new" "${options_${link}}")
    # Rewritten only when it changes, so that the second links run only then.
    file(COPY_FILE "${MAPS_DIR}/${link}_roots.rsp.new" "${MAPS_DIR}/${link}_roots.rsp" ONLY_IF_DIFFERENT)
    file(REMOVE "${MAPS_DIR}/${link}_roots.rsp.new")
  endforeach()
  return()
endif()

# Routines called nowhere, each overload by its signature.
dropped_by_both(quiblen_kept.map quiblen_sablon_kept.map unreachable)
routine_names("${unreachable}" unreachable_names)
set(called_nowhere "")
set(i 0)
foreach(name IN LISTS unreachable_names)
  list(GET unreachable_names_signatures ${i} signature)
  math(EXPR i "${i} + 1")
  if(NOT name STREQUAL "-")
    list(APPEND called_nowhere "${signature}")
  endif()
endforeach()
list(REMOVE_DUPLICATES called_nowhere)
foreach(signature IN LISTS called_nowhere)
  string(APPEND problems "\n  ${signature}: called nowhere")
endforeach()
if(called_nowhere)
  string(APPEND problems
         "\n  Call each where the program needs it, or remove it. If the design asks for it"
         " without a caller, or the tests need it as a seam, list it in docs/layout.md's table of routines kept"
         " without a caller or of seams kept for the tests, with its header and the test that calls it.")
endif()

# Each routine of the tables has no caller in the program (the routines
# the program's links kept are read only for the names of the tables: a
# mangled name holds each name as its length and its letters), is declared
# in its header, and is called by its test.
set(alternatives "")
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "^.*::" "" bare "${entry}")
  string(LENGTH "${bare}" length)
  list(APPEND alternatives "${length}${bare}")
endforeach()
set(called "")
if(alternatives)
  list(JOIN alternatives "|" alternatives)
  set(candidates ${uncalled_kept})
  list(FILTER candidates INCLUDE REGEX "[^0-9](${alternatives})")
  routine_names("${candidates}" called)
endif()
set(i 0)
foreach(entry IN LISTS entries)
  set(header "${header_${i}}")
  set(test "${test_${i}}")
  math(EXPR i "${i} + 1")
  # (An entry stands for every overload: one of them without a caller
  # keeps it in the table.)
  set(uncalled_too FALSE)
  foreach(routine IN LISTS uncalled_names)
    names_entry("${routine}" "${entry}" uncalled_too)
    if(uncalled_too)
      break()
    endif()
  endforeach()
  foreach(routine IN LISTS called)
    if(uncalled_too)
      break()
    endif()
    names_entry("${routine}" "${entry}" found)
    if(found)
      string(APPEND problems "\n  ${entry}: ${tables_name} lists it as kept without a caller, but the program calls"
             " ${routine}: take it out of the table")
      break()
    endif()
  endforeach()
  string(REGEX REPLACE "^.*::" "" bare "${entry}")
  if(NOT EXISTS "${SOURCE_DIR}/${header}")
    string(APPEND problems "\n  ${entry}: ${tables_name} names its header ${header}, which does not exist")
  else()
    file(READ "${SOURCE_DIR}/${header}" text)
    if(NOT text MATCHES "(^|[^A-Za-z0-9_])${bare}[ ]*\\(")
      string(APPEND problems "\n  ${entry}: ${tables_name} names its header ${header}, which does not declare it")
    endif()
  endif()
  if(NOT EXISTS "${SOURCE_DIR}/${test}")
    string(APPEND problems "\n  ${entry}: ${tables_name} names its test ${test}, which does not exist")
  else()
    file(READ "${SOURCE_DIR}/${test}" text)
    # The test's code alone (comments and string literals out): a call, or
    # the routine taken as a value to call (a table of routines).
    string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" " " text "${text}")
    string(REGEX REPLACE "//[^\n]*" "" text "${text}")
    string(REGEX REPLACE "\"([^\"\\\\\n]|\\\\.)*\"" "\"\"" text "${text}")
    if(NOT text MATCHES "(^|[^A-Za-z0-9_])${bare}[ \t\n]*(<[^;(){}]*>[ \t\n]*)?\\("
       AND NOT text MATCHES "[{,=&][ \t\n]*([A-Za-z0-9_]+::)*${bare}[ \t\n]*[},;)]")
      string(APPEND problems "\n  ${entry}: its test ${test} (${tables_name}) does not call it")
    endif()
  endif()
endforeach()

# The names of the page, against the source tree: the files and folders
# under SOURCE_DIR (but hidden ones and build folders), and the words of its
# sources (C and C++, CMake, scripts, dialog layouts, help pages). A name in
# backticks is
#   a path (a "/" in it, or an extension): a file or folder whose path is
#     the name or ends in "/" and the name ("*" stands for any part of one
#     name; a module named without an extension may be its .h or .cpp);
#   an identifier, qualified or not (`app::PassRequest`, `COLUMN_*`): each
#     of its parts a word of a source ("*" at its end: any word it begins);
#   anything else (`xdg-open`): each of its runs of letters and digits.
# Each link of the page to a file of the tree, relative to the page's
# folder, leads to a file or folder.
function(check_page_names out)
  file(GLOB top RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
  set(entries "")
  foreach(name IN LISTS top)
    if(name MATCHES "^(\\.|build)")
      continue()
    endif()
    list(APPEND entries "${name}")
    if(IS_DIRECTORY "${SOURCE_DIR}/${name}")
      file(GLOB_RECURSE below LIST_DIRECTORIES true RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${name}/*")
      list(APPEND entries ${below})
    endif()
  endforeach()
  set(words "")
  foreach(entry IN LISTS entries)
    if(entry MATCHES "\\.(h|cpp|c|cmake|sh|py|dlg|htm)$|(^|/)CMakeLists\\.txt$"
       AND NOT IS_DIRECTORY "${SOURCE_DIR}/${entry}")
      file(READ "${SOURCE_DIR}/${entry}" text)
      string(REGEX MATCHALL "[A-Za-z0-9_]+" these "${text}")
      list(REMOVE_DUPLICATES these)
      list(APPEND words ${these})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES words)
  list(JOIN words "\n" words)
  set(words "\n${words}\n")
  list(JOIN entries "\n" entries)
  set(entries "\n${entries}\n")

  file(READ "${TABLES}" page)
  get_filename_component(page_dir "${TABLES}" DIRECTORY)
  string(REGEX MATCHALL "`[^`\n]+`" names "${page}")
  list(REMOVE_DUPLICATES names)
  set(problems "")
  foreach(quoted IN LISTS names)
    string(REGEX REPLACE "^`|`$" "" name "${quoted}")
    if(name MATCHES "^[A-Za-z0-9_.*/-]+$" AND name MATCHES "/|\\.[A-Za-z0-9]+$")
      string(REGEX REPLACE "/$" "" path "${name}")
      string(REGEX REPLACE "([][.+?^$()|])" "\\\\\\1" pattern "${path}")
      string(REPLACE "*" "[^/\n]*" pattern "${pattern}")
      if(NOT path MATCHES "\\.[A-Za-z0-9]+$")
        string(APPEND pattern "(\\.h|\\.cpp)?")
      endif()
      if(NOT entries MATCHES "[\n/]${pattern}\n")
        string(APPEND problems "\n  ${quoted}: ${tables_name} names it, but the source tree holds no such file or folder")
      endif()
      continue()
    endif()
    if(name MATCHES "^[A-Za-z_][A-Za-z0-9_]*(::[A-Za-z_][A-Za-z0-9_]*)*\\*?$")
      string(REPLACE "::" ";" parts "${name}")
    else()
      string(REGEX MATCHALL "[A-Za-z0-9_]+" parts "${name}")
    endif()
    foreach(part IN LISTS parts)
      if(part MATCHES "^(.*)\\*$")
        set(held FALSE)
        if(words MATCHES "\n${CMAKE_MATCH_1}[A-Za-z0-9_]*\n")
          set(held TRUE)
        endif()
      else()
        string(FIND "${words}" "\n${part}\n" at)
        set(held TRUE)
        if(at EQUAL -1)
          set(held FALSE)
        endif()
      endif()
      if(NOT held)
        string(APPEND problems "\n  ${quoted}: ${tables_name} names it, but no source holds the name ${part}")
        break()
      endif()
    endforeach()
  endforeach()

  # (The "](" of a link taken out first: a bracket in a list's item would
  # keep the list from splitting.)
  string(REPLACE "](" "]\nlink:" page "${page}")
  string(REGEX MATCHALL "\nlink:[^)# \n]+" links "${page}")
  list(REMOVE_DUPLICATES links)
  foreach(link IN LISTS links)
    string(REGEX REPLACE "^\nlink:" "" target "${link}")
    if(target MATCHES "^[a-z]+:")
      continue()
    endif()
    get_filename_component(target_path "${target}" ABSOLUTE BASE_DIR "${page_dir}")
    if(NOT EXISTS "${target_path}")
      string(APPEND problems "\n  ${target}: ${tables_name} links to it, but there is no such file")
    endif()
  endforeach()
  set(${out} "${problems}" PARENT_SCOPE)
endfunction()

check_page_names(name_problems)
if(name_problems)
  string(APPEND problems "${name_problems}\n  Name on ${tables_name} what the sources hold today, or take the name out.")
endif()

if(problems)
  message(FATAL_ERROR "Routines without a caller and the map of the sources (cmake/check_callers.cmake):${problems}")
endif()
