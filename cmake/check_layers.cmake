# cmake -DSOURCE_DIR=<root> -P check_layers.cmake
# The program's layers: app/ (main window, menus, refresh, commands) sits on
# top and opens the dialogs; nothing below it reaches up into it. Fails,
# naming each file and line, when a source of a lower folder includes a
# header of app/.
set(lower_folders dialogs files reports core textio engine plot platform)
set(offending "")
foreach(folder IN LISTS lower_folders)
  file(GLOB_RECURSE sources "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]app/")
    foreach(line IN LISTS includes)
      file(RELATIVE_PATH name "${SOURCE_DIR}" "${source}")
      string(APPEND offending "\n  ${name}: ${line}")
    endforeach()
  endforeach()
endforeach()
if(offending)
  message(FATAL_ERROR "Sources below app/ include from app/:${offending}")
endif()
