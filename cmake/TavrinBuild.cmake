# Shared build settings: every target of the project links tavrin_options.

add_library(tavrin_options INTERFACE)
# Frame pointers in every build: the crash report walks the stack by them.
target_compile_options(tavrin_options INTERFACE -Wall -Wextra -fno-omit-frame-pointer)
if(TAVRIN_WERROR)
  target_compile_options(tavrin_options INTERFACE -Werror)
endif()
# Fuzz builds: every library carries the fuzzer's coverage counters; only the
# fuzz targets link the fuzzer itself (tests/fuzz).
if(TAVRIN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TAVRIN_FUZZ needs clang (CXX=clang++); tools/fuzz.sh sets it up")
  endif()
  set(TAVRIN_SANITIZE ON)
  target_compile_options(tavrin_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
if(TAVRIN_SANITIZE)
  target_compile_options(tavrin_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(tavrin_options INTERFACE -fsanitize=address,undefined)
endif()

# Two files of one name confuse debuggers and readers: refuse them at configure time.
function(tavrin_check_unique_file_names)
  file(GLOB_RECURSE files RELATIVE "${CMAKE_SOURCE_DIR}"
    "${CMAKE_SOURCE_DIR}/platform/*.[ch]pp" "${CMAKE_SOURCE_DIR}/platform/*.h"
    "${CMAKE_SOURCE_DIR}/engine/*.[ch]pp" "${CMAKE_SOURCE_DIR}/engine/*.h"
    "${CMAKE_SOURCE_DIR}/game/*.[ch]pp" "${CMAKE_SOURCE_DIR}/game/*.h"
    "${CMAKE_SOURCE_DIR}/interface/*.[ch]pp" "${CMAKE_SOURCE_DIR}/interface/*.h"
    "${CMAKE_SOURCE_DIR}/app/*.[ch]pp" "${CMAKE_SOURCE_DIR}/app/*.h"
    "${CMAKE_SOURCE_DIR}/archive-builder/*.[ch]pp" "${CMAKE_SOURCE_DIR}/archive-builder/*.h"
    "${CMAKE_SOURCE_DIR}/tests/*.[ch]pp" "${CMAKE_SOURCE_DIR}/tests/*.h"
    "${CMAKE_SOURCE_DIR}/bench/*.[ch]pp" "${CMAKE_SOURCE_DIR}/tools/*.[ch]pp")
  set(seen "")
  foreach(f IN LISTS files)
    get_filename_component(name "${f}" NAME)
    string(TOLOWER "${name}" key)
    if(key IN_LIST seen)
      message(FATAL_ERROR "Duplicate source file name: ${f}")
    endif()
    list(APPEND seen "${key}")
  endforeach()
endfunction()

# One GoogleTest program per library: tavrin_add_test(NAME SOURCES... LIBS ...)
function(tavrin_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main tavrin_options)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  # Each suite runs in its own process: a fixed-address program starts without
  # the two million pointer fix-ups a position-independent one needs.
  target_link_options(${name} PRIVATE -no-pie)
  tavrin_discover_suites(${name})
endfunction()

# One ctest test per GoogleTest suite of the program, named program.Suite
# and listed when ctest starts (cmake/AddTestSuites.cmake). Every test runs
# with TAVRIN_HEADLESS=1.
function(tavrin_discover_suites name)
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${name}")
  file(GENERATE OUTPUT "${base}_suites_include.cmake" CONTENT
"set(program [=[$<TARGET_FILE:${name}>]=])
set(work_dir [=[${CMAKE_CURRENT_BINARY_DIR}]=])
set(list_file [=[${base}_suites.cmake]=])
set(prefix [=[${name}.]=])
include([=[${CMAKE_SOURCE_DIR}/cmake/AddTestSuites.cmake]=])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_suites_include.cmake")
endfunction()
