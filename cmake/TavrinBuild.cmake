# Shared build settings: every target of the project links tavrin_options.

# The faster linker where there is one (tools/setup.sh installs mold): the
# game and the tools link the whole engine statically.
if(NOT DEFINED TAVRIN_LINKER)
  include(CheckLinkerFlag)
  foreach(ld IN ITEMS mold lld)
    check_linker_flag(CXX "-fuse-ld=${ld}" TAVRIN_LINKER_HAS_${ld})
    if(TAVRIN_LINKER_HAS_${ld})
      set(TAVRIN_LINKER "${ld}" CACHE STRING "Linker given to -fuse-ld (empty: the compiler's own)")
      break()
    endif()
  endforeach()
  set(TAVRIN_LINKER "" CACHE STRING "Linker given to -fuse-ld (empty: the compiler's own)")
endif()
if(TAVRIN_LINKER)
  add_link_options("-fuse-ld=${TAVRIN_LINKER}")
endif()

add_library(tavrin_options INTERFACE)
# Frame pointers in every build: the crash report walks the stack by them.
target_compile_options(tavrin_options INTERFACE -Wall -Wextra -fno-omit-frame-pointer)
if(TAVRIN_WERROR)
  target_compile_options(tavrin_options INTERFACE -Werror)
endif()
# Fuzz builds: the libraries carry the fuzzer's coverage counters
# (tavrin_count_libraries below); only the fuzz targets link the fuzzer
# itself (tests/fuzz).
if(TAVRIN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TAVRIN_FUZZ needs clang (CXX=clang++); tools/fuzz.sh sets it up")
  endif()
  set(TAVRIN_SANITIZE ON)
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

# What every test program's sources share, compiled once a program: the test
# framework and the standard headers most tests include. A test still
# includes what it uses; the header check below compiles every header of the
# tree alone, without these.
option(TAVRIN_PCH "Precompile the headers the test programs share" ON)
set(TAVRIN_TEST_PCH
  <gtest/gtest.h> <algorithm> <array> <cmath> <cstdint> <cstdio> <cstdlib> <cstring>
  <filesystem> <fstream> <functional> <memory> <set> <string> <utility> <vector>)
# The standard headers alone, as the libraries and the benchmarks take them.
set(TAVRIN_STD_PCH ${TAVRIN_TEST_PCH})
list(REMOVE_ITEM TAVRIN_STD_PCH <gtest/gtest.h>)

# The headers, for C++ sources only (a C source cannot take them).
function(tavrin_pch_headers out)
  list(TRANSFORM ARGN REPLACE "(.+)" "$<$<COMPILE_LANGUAGE:CXX>:\\1>" OUTPUT_VARIABLE headers)
  set(${out} ${headers} PARENT_SCOPE)
endfunction()

# The libraries' sources include the same standard headers over and over;
# every build takes them precompiled, which about halves an object's compile
# time under the sanitizers and takes a third off GCC's. Since every build
# takes them, a source that leaves one of them out builds everywhere; the
# header check still compiles each header alone, without them.
option(TAVRIN_LIBRARY_PCH "Precompile the standard headers for the libraries" ON)
set(TAVRIN_LIBRARIES platform ilib en en3d en2d enfx enpath ensound dialog game interface tavrin_entry)
# The modules the program loads beside it at run time (platform/).
set(TAVRIN_MODULES r3u_sse r3u_k3d r3u_x87 wmvcore)

# The play-throughs and screen tests spend their time in the libraries, where
# -O0 leaves every small accessor a call; at -O1 the sanitizers still report
# and those tests run two to three times as fast.
option(TAVRIN_LIBRARY_O1 "Optimize the libraries of a debug build at -O1" OFF)
# One compile option for every library and module.
function(tavrin_library_option option)
  foreach(lib IN LISTS TAVRIN_LIBRARIES TAVRIN_MODULES)
    if(TARGET ${lib})
      target_compile_options(${lib} PRIVATE ${option})
    endif()
  endforeach()
endfunction()
function(tavrin_optimize_libraries)
  if(TAVRIN_LIBRARY_O1)
    tavrin_library_option(-O1)
  endif()
endfunction()

# The counters go to the code the fuzz targets reach, the libraries and the
# modules loaded beside them; the test programs and the tools go without,
# where every comparison of their own code called the counters' hook.
function(tavrin_count_libraries)
  if(TAVRIN_FUZZ)
    tavrin_library_option(-fsanitize=fuzzer-no-link)
  endif()
endfunction()

function(tavrin_precompile_libraries)
  if(NOT TAVRIN_LIBRARY_PCH)
    return()
  endif()
  tavrin_pch_headers(pch ${TAVRIN_STD_PCH})
  foreach(lib IN LISTS TAVRIN_LIBRARIES)
    if(NOT TARGET ${lib})
      continue()
    endif()
    target_precompile_headers(${lib} PRIVATE ${pch})
    # A source compiled with options of its own cannot take the library's
    # precompiled headers.
    get_target_property(sources ${lib} SOURCES)
    get_target_property(dir ${lib} SOURCE_DIR)
    foreach(src IN LISTS sources)
      cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY "${dir}")
      get_source_file_property(options "${src}" TARGET_DIRECTORY ${lib} COMPILE_OPTIONS)
      if(options)
        set_source_files_properties("${src}" TARGET_DIRECTORY ${lib} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
      endif()
    endforeach()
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
  if(TAVRIN_PCH)
    tavrin_pch_headers(pch ${TAVRIN_TEST_PCH})
    target_precompile_headers(${name} PRIVATE ${pch})
  endif()
  tavrin_discover_suites(${name})
endfunction()

# One ctest test per GoogleTest suite of the program, named program.Suite
# and listed when ctest starts (cmake/AddTestSuites.cmake). Every test runs
# with TAVRIN_HEADLESS=1 and no display of the desktop it was started from.
function(tavrin_discover_suites name)
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${name}")
  file(GENERATE OUTPUT "${base}_suites_include.cmake" CONTENT
"set(program [=[$<TARGET_FILE:${name}>]=])
set(runner [=[${CMAKE_SOURCE_DIR}/tests/support/run_test.sh]=])
set(work_dir [=[${CMAKE_CURRENT_BINARY_DIR}]=])
set(list_file [=[${base}_suites.cmake]=])
set(prefix [=[${name}.]=])
set(split [=[$<TARGET_PROPERTY:${name},TAVRIN_SPLIT_SUITES>]=])
set(fixtures [=[$<TARGET_PROPERTY:${name},TAVRIN_SUITE_FIXTURES>]=])
include([=[${CMAKE_SOURCE_DIR}/cmake/AddTestSuites.cmake]=])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_suites_include.cmake")
endfunction()

# Every header compiles on its own: one translation unit per header of the
# libraries, without the test programs' precompiled headers. CI builds it
# with GCC (tools/test.sh).
function(tavrin_add_header_check)
  set(globs "")
  foreach(dir IN ITEMS platform engine game interface app)
    list(APPEND globs "${CMAKE_SOURCE_DIR}/${dir}/*.h")
  endforeach()
  file(GLOB_RECURSE headers RELATIVE "${CMAKE_SOURCE_DIR}" CONFIGURE_DEPENDS ${globs})
  set(units "")
  foreach(h IN LISTS headers)
    string(MAKE_C_IDENTIFIER "${h}" id)
    set(unit "${CMAKE_BINARY_DIR}/header_check/${id}.cpp")
    file(CONFIGURE OUTPUT "${unit}" CONTENT "#include \"${CMAKE_SOURCE_DIR}/${h}\"\n")
    list(APPEND units "${unit}")
  endforeach()
  add_library(header_check OBJECT ${units})
  # The libraries give their include folders and definitions.
  foreach(lib IN ITEMS tavrin_entry interface game ensound dialog en2d enfx en3d enpath en ilib platform)
    if(TARGET ${lib})
      target_link_libraries(header_check PRIVATE ${lib})
    endif()
  endforeach()
  target_link_libraries(header_check PRIVATE tavrin_options)
endfunction()

# Long suites of a test program run as one CTest test per GoogleTest test, so
# that CTest spreads them over the cores: tavrin_split_suites(PROGRAM SUITE...).
function(tavrin_split_suites name)
  set_property(TARGET ${name} APPEND PROPERTY TAVRIN_SPLIT_SUITES ${ARGN})
endfunction()

# A suite that leaves a file for another (a save written by a long
# play-through): tavrin_suite_fixture(PROGRAM SETUP|REQUIRED FIXTURE SUITE...)
# makes CTest run the SETUP suites first whenever a REQUIRED one runs.
function(tavrin_suite_fixture name role fixture)
  foreach(suite IN LISTS ARGN)
    set_property(TARGET ${name} APPEND PROPERTY TAVRIN_SUITE_FIXTURES "${suite}=${role}:${fixture}")
  endforeach()
endfunction()
