# Run by ctest as it starts (see tavrin_discover_suites): adds one test per
# GoogleTest suite of a program, listing the program again only when it is
# newer than the list. One process a suite: starting a sanitized program
# costs more than most of its tests.
#
# In: program, work_dir, list_file, prefix.
if(NOT EXISTS "${program}")
  add_test("${prefix}NOT_BUILT" "${program}")
  return()
endif()
if(NOT EXISTS "${list_file}" OR NOT "${list_file}" IS_NEWER_THAN "${program}"
   OR NOT "${list_file}" IS_NEWER_THAN "${CMAKE_CURRENT_LIST_FILE}")
  execute_process(COMMAND "${program}" --gtest_list_tests
    WORKING_DIRECTORY "${work_dir}" OUTPUT_VARIABLE listed RESULT_VARIABLE rc TIMEOUT 60)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${program} could not list its tests (${rc})")
  endif()
  string(REPLACE "\n" ";" lines "${listed}")
  set(out "")
  foreach(line IN LISTS lines)
    # Suite lines stand at the left and end with a dot; typed ones carry a comment.
    if(line MATCHES "^([^ #][^ ]*)\\.( +#.*)?$")
      set(suite "${CMAKE_MATCH_1}")
      string(APPEND out
        "add_test([=[${prefix}${suite}]=] [=[${program}]=] [=[--gtest_filter=${suite}.*]=])\n"
        "set_tests_properties([=[${prefix}${suite}]=] PROPERTIES WORKING_DIRECTORY [=[${work_dir}]=]"
        " ENVIRONMENT TAVRIN_HEADLESS=1)\n")
    endif()
  endforeach()
  file(WRITE "${list_file}" "${out}")
endif()
include("${list_file}")
