# quiblen_module(NAME <target> [SOURCES_DIR <dir>] [DEPS <targets...>])
# A static library made of every .cpp of the folder (and its subfolders
# listed in SUBDIRS). A folder with no sources yet gives an INTERFACE target
# so that dependants can already link to it.
function(quiblen_module)
  cmake_parse_arguments(M "" "NAME" "SUBDIRS;DEPS" ${ARGN})
  set(globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(d ${M_SUBDIRS})
    list(APPEND globs ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp)
  endforeach()
  file(GLOB srcs CONFIGURE_DEPENDS ${globs})
  if(srcs)
    add_library(${M_NAME} STATIC ${srcs})
    target_include_directories(${M_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${M_NAME} PUBLIC ${M_DEPS})
  else()
    add_library(${M_NAME} INTERFACE)
    target_include_directories(${M_NAME} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${M_NAME} INTERFACE ${M_DEPS})
  endif()
endfunction()

# quiblen_test(NAME <exe> [GUI] [FRESH_START engine|program|windows] DEPS <targets...>)
# One GoogleTest executable of every *_test.cpp in the current folder, each
# test begun from a fresh start of the modules named by FRESH_START
# (tests/support/fresh_start.h; by default the windowed program for GUI
# tests, else its display-free modules). GUI tests need Qt (run under
# QT_QPA_PLATFORM=offscreen) and carry the label "gui"; the others carry
# "nodisplay".
function(quiblen_test)
  cmake_parse_arguments(T "GUI" "NAME;FRESH_START" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  if(NOT T_FRESH_START)
    set(T_FRESH_START program)
    if(T_GUI)
      set(T_FRESH_START windows)
    endif()
  endif()
  if(T_FRESH_START STREQUAL "program")
    set(fresh_start quiblen_fresh_start)
  else()
    set(fresh_start quiblen_fresh_start_${T_FRESH_START})
  endif()
  add_executable(${T_NAME} ${srcs})
  target_link_libraries(${T_NAME} PRIVATE ${T_DEPS} quiblen_test_main ${fresh_start} GTest::gtest GTest::gmock)
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${T_NAME} PRIVATE
    QUIBLEN_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    QUIBLEN_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(T_GUI)
    set(label gui)
    set(env "QT_QPA_PLATFORM=offscreen")
  else()
    set(label nodisplay)
    set(env "")
  endif()
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES LABELS ${label} ENVIRONMENT "${env}")
endfunction()
