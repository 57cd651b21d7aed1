# cmake -DSOURCE_DIR=<root> [-DLINKS_FILE=<file>] -P check_layers.cmake
#
# The folders form layers, each building only on those before it:
#
#   textio, platform, core, then files, reports and plot side by side, then
#   dialogs, then app on top.
#
# A source may include from its own folder and from the layers below it;
# folders of one layer include nothing of each other. The fitting library
# engine/ stands apart: it includes only engine/, textio/ and the Qt-free
# platform/api/, and of it the program includes only the declarations of its
# entries (engine/exports.h, in app/). engine/, core/, files/, reports/,
# plot/, textio/ and platform/api/ are free of Qt: they include no Qt header
# (no name with a part, the name or one of its folders, that begins with Q
# or is a q*.h: <QString>, <QtCore/qstring.h>, <qt6/QtCore/qstring.h>) and
# nothing of platform/qt/.
#
# Every #include of every source of those folders is resolved to a path as
# the compiler finds it (a quoted name beside the including file first, then
# under the root, which is the include directory of every module; an
# angle-bracketed name under the root), so that "../app/refresh.h" or
# "refresh.h" count as what they name. Every file of those folders that an
# include resolves to is checked in turn, whatever its name ends in (a
# core/upward.ipp is core's as a core/upward.h is). An include whose name is
# not a literal cannot be resolved, and a quoted name that resolves to no
# file would be looked for among the system's headers: both are refused.
#
# The modules' links keep the same rules. LINKS_FILE (written by the
# build, CMakeLists.txt) has a line per module target,
# "<target>|<folder>|<link>|<link>...", its link libraries and link options
# as CMake holds them, and a line "<target>||<link>..." (no folder) for every
# other target that a module links, directly or through such targets: what
# a module links through a target that is no module (an INTERFACE library
# of its own, an imported one) counts as its own link, however deep. A
# module links only modules of its own folder and the layers below it, and
# only those its sources include from; of engine/ no other folder links
# anything (the program loads the library at run time); the Qt-free folders
# link nothing of Qt (no link whose name or text names a Qt library or
# target) and not the Qt layer.
#
# Fails, naming each file and its include, or module and its link, and the
# rule, when one breaks a rule.
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check_layers.cmake: SOURCE_DIR not given")
endif()
file(REAL_PATH "${SOURCE_DIR}" root)

# The layer of each folder (platform/api and platform/qt are platform).
set(rank_textio 0)
set(rank_platform 1)
set(rank_core 2)
set(rank_files 3)
set(rank_reports 3)
set(rank_plot 3)
set(rank_dialogs 4)
set(rank_app 5)
set(layered_folders textio platform core files reports plot dialogs app)
set(qt_free_parts engine core files reports plot textio platform/api)

# The part of the tree a path (relative to the root) lies in: the top
# folder, or platform/api and platform/qt within platform/.
function(part_of relative out)
  string(REGEX MATCH "^[^/]+" top "${relative}")
  if(top STREQUAL "platform")
    string(REGEX MATCH "^platform/[^/]+" sub "${relative}")
    if(sub STREQUAL "platform/api" OR sub STREQUAL "platform/qt")
      set(top "${sub}")
    endif()
  endif()
  set(${out} "${top}" PARENT_SCOPE)
endfunction()

function(top_folder part out)
  string(REGEX MATCH "^[^/]+" top "${part}")
  set(${out} "${top}" PARENT_SCOPE)
endfunction()

# Why `from` (a part) may not include `to` (the resolved path relative to
# the root, or empty for a header outside the tree) named `name`; empty
# when it may.
function(rule_broken from to name out)
  set(broken "")
  top_folder("${from}" from_top)
  list(FIND qt_free_parts "${from}" qt_free_at)
  if(qt_free_at EQUAL -1)
    list(FIND qt_free_parts "${from_top}" qt_free_at)
  endif()
  if(to STREQUAL "")
    # A header of the system or a library: only Qt matters.
    if(NOT qt_free_at EQUAL -1 AND name MATCHES "(^|/)(Q|q[a-z0-9_]*\\.h$)")
      set(broken "${from}/ is free of Qt")
    endif()
    set(${out} "${broken}" PARENT_SCOPE)
    return()
  endif()
  part_of("${to}" to_part)
  top_folder("${to_part}" to_top)
  if(NOT qt_free_at EQUAL -1 AND to_part STREQUAL "platform/qt")
    set(broken "${from}/ is free of Qt")
  elseif(from_top STREQUAL "engine")
    if(NOT to_top MATCHES "^(engine|textio)$" AND NOT to_part STREQUAL "platform/api")
      set(broken "engine/ includes only engine/, textio/ and platform/api/")
    endif()
  elseif(to_top STREQUAL "engine")
    if(NOT (from_top STREQUAL "app" AND to STREQUAL "engine/exports.h"))
      set(broken "of engine/ only app/ includes, and only engine/exports.h")
    endif()
  elseif(NOT DEFINED rank_${to_top})
    set(broken "the layers include nothing of ${to_top}/")
  elseif(NOT from_top STREQUAL to_top AND NOT rank_${to_top} LESS rank_${from_top})
    set(broken "${from_top}/ includes only from its own folder and the layers below it")
  endif()
  set(${out} "${broken}" PARENT_SCOPE)
endfunction()

set(offending "")
# The sources of the folders, then every file of them their includes reach.
set(checked_folders ${layered_folders} engine)
set(queue "")
foreach(folder IN LISTS checked_folders)
  file(GLOB_RECURSE sources "${root}/${folder}/*.h" "${root}/${folder}/*.hpp" "${root}/${folder}/*.cpp"
       "${root}/${folder}/*.cc" "${root}/${folder}/*.inc")
  list(APPEND queue ${sources})
endforeach()
while(queue)
  list(POP_FRONT queue source)
  string(MAKE_C_IDENTIFIER "${source}" source_key)
  if(DEFINED seen_${source_key})
    continue()
  endif()
  set(seen_${source_key} TRUE)
  file(RELATIVE_PATH name "${root}" "${source}")
  part_of("${name}" from)
  get_filename_component(source_dir "${source}" DIRECTORY)
  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include(_next)?([ \t]|\"|<)")
  foreach(line IN LISTS lines)
    set(where "\n  ${name}: ${line}")
    if(line MATCHES "^[ \t]*#[ \t]*include(_next)?[ \t]*\"([^\"]*)\"")
      set(included "${CMAKE_MATCH_2}")
      set(candidates "${source_dir}/${included}" "${root}/${included}")
    elseif(line MATCHES "^[ \t]*#[ \t]*include(_next)?[ \t]*<([^>]*)>")
      set(included "${CMAKE_MATCH_2}")
      set(candidates "${root}/${included}")
    else()
      string(APPEND offending "${where}\n    an include whose name is not a literal cannot be checked")
      continue()
    endif()
    set(resolved "")
    set(found FALSE)
    foreach(candidate IN LISTS candidates)
      if(EXISTS "${candidate}" AND NOT IS_DIRECTORY "${candidate}")
        set(found TRUE)
        file(REAL_PATH "${candidate}" real)
        file(RELATIVE_PATH relative "${root}" "${real}")
        if(NOT relative MATCHES "^\\.\\./")
          set(resolved "${relative}")
        endif()
        break()
      endif()
    endforeach()
    if(NOT found AND line MATCHES "^[ \t]*#[ \t]*include(_next)?[ \t]*\"")
      string(APPEND offending "${where}\n    a quoted name that resolves to no file cannot be checked")
      continue()
    endif()
    if(resolved)
      part_of("${resolved}" resolved_part)
      list(APPEND included_by_${from} "${resolved_part}")
      # A file of the checked folders is checked too, whatever its name.
      string(REGEX MATCH "^[^/]+" resolved_top "${resolved}")
      if(resolved_top IN_LIST checked_folders)
        list(APPEND queue "${real}")
      endif()
    endif()
    rule_broken("${from}" "${resolved}" "${included}" broken)
    if(broken)
      if(resolved)
        string(APPEND offending "${where}\n    resolves to ${resolved}: ${broken}")
      else()
        string(APPEND offending "${where}\n    ${broken}")
      endif()
    endif()
  endforeach()
endwhile()

# The links of the modules.
if(LINKS_FILE)
  file(STRINGS "${LINKS_FILE}" modules)
  set(other_targets "")
  foreach(module IN LISTS modules)
    string(REPLACE "|" ";" fields "${module}")
    list(POP_FRONT fields target part)
    if(part STREQUAL "")
      string(MAKE_C_IDENTIFIER "${target}" key)
      set(links_of_other_${key} "${fields}")
      list(APPEND other_targets "${target}")
    else()
      set(part_of_target_${target} "${part}")
    endif()
  endforeach()
  foreach(module IN LISTS modules)
    string(REPLACE "|" ";" fields "${module}")
    list(POP_FRONT fields target from)
    if(from STREQUAL "")
      continue()
    endif()
    top_folder("${from}" from_top)
    list(FIND qt_free_parts "${from}" qt_free_at)
    if(qt_free_at EQUAL -1)
      list(FIND qt_free_parts "${from_top}" qt_free_at)
    endif()
    # Every link of the module, those it reaches through targets that are no
    # module too, each with the chain of those targets that leads to it.
    set(reached "")
    set(pending "")
    foreach(link IN LISTS fields)
      if(NOT link STREQUAL "")
        list(LENGTH reached at)
        set(through_${at} "")
        list(APPEND reached "${link}")
      endif()
    endforeach()
    set(at 0)
    set(followed "")
    list(LENGTH reached count)
    while(at LESS count)
      list(GET reached ${at} link)
      # A link names a target alone or within a generator expression.
      string(REGEX MATCHALL "[A-Za-z0-9_.+-]+(::[A-Za-z0-9_.+-]+)*" names "${link}")
      foreach(name IN LISTS names)
        list(FIND other_targets "${name}" other_at)
        list(FIND followed "${name}" followed_at)
        if(other_at EQUAL -1 OR NOT followed_at EQUAL -1)
          continue()
        endif()
        list(APPEND followed "${name}")
        string(MAKE_C_IDENTIFIER "${name}" key)
        set(chain "${through_${at}}")
        list(APPEND chain "${link}")
        foreach(next IN LISTS links_of_other_${key})
          if(NOT next STREQUAL "")
            set(through_${count} "${chain}")
            list(APPEND reached "${next}")
            math(EXPR count "${count} + 1")
          endif()
        endforeach()
      endforeach()
      math(EXPR at "${at} + 1")
    endwhile()
    set(at -1)
    foreach(link IN LISTS reached)
      math(EXPR at "${at} + 1")
      set(where "\n  ${target} (${from}/) links ${link}")
      if(through_${at})
        list(JOIN through_${at} ", " chain)
        string(APPEND where " (through ${chain})")
      endif()
      set(broken "")
      if(DEFINED part_of_target_${link})
        set(to "${part_of_target_${link}}")
        top_folder("${to}" to_top)
        list(FIND included_by_${from} "${to}" used_at)
        if(NOT qt_free_at EQUAL -1 AND to STREQUAL "platform/qt")
          set(broken "${from}/ is free of Qt")
        elseif(from_top STREQUAL "engine")
          if(NOT to_top MATCHES "^(engine|textio)$" AND NOT to STREQUAL "platform/api")
            set(broken "engine/ links only engine/, textio/ and platform/api/")
          endif()
        elseif(to_top STREQUAL "engine")
          set(broken "nothing links engine/: the program loads the fitting library at run time")
        elseif(NOT from_top STREQUAL to_top AND NOT rank_${to_top} LESS rank_${from_top})
          set(broken "${from_top}/ links only its own folder and the layers below it")
        endif()
        if(NOT broken AND NOT to STREQUAL from AND used_at EQUAL -1)
          set(broken "${from}/ includes nothing of ${to}/")
        endif()
      elseif(link MATCHES "^quiblen_")
        set(broken "the layers link nothing of ${link}")
      elseif(NOT qt_free_at EQUAL -1 AND " ${link} " MATCHES "[^A-Za-z0-9_](-l|lib)?Qt[0-9]*(::|[A-Z]|[^A-Za-z0-9_])")
        set(broken "${from}/ is free of Qt")
      endif()
      if(broken)
        string(APPEND offending "${where}\n    ${broken}")
      endif()
    endforeach()
  endforeach()
endif()

if(offending)
  message(FATAL_ERROR "The layers are broken (cmake/check_layers.cmake):${offending}")
endif()
