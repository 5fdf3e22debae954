# Run by ctest as it starts (see tavrin_discover_suites): adds one test per
# GoogleTest suite of a program, listing the program again only when it is
# newer than the list. One process a suite: starting a sanitized program
# costs more than most of its tests.
#
# A suite named in split (a long one) becomes one test per GoogleTest test,
# named program.Suite.Test, which CTest starts before the others.
#
# Tests start through runner (tests/support/run_test.sh).
#
# A suite named in fixtures ("Suite=SETUP:name" or "Suite=REQUIRED:name")
# sets up or requires that CTest fixture; such legs of a chain start first.
#
# In: program, runner, work_dir, list_file, prefix, split (suite names),
# fixtures.
if(NOT EXISTS "${program}")
  add_test("${prefix}NOT_BUILT" "${program}")
  return()
endif()
# The list names the split suites it was made for on its first line.
set(head "# split: ${split}; fixtures: ${fixtures}; runner: ${runner}")
set(listed_head "")
if(EXISTS "${list_file}")
  file(STRINGS "${list_file}" listed_head LIMIT_COUNT 1)
endif()
if(NOT EXISTS "${list_file}" OR NOT "${list_file}" IS_NEWER_THAN "${program}"
   OR NOT "${list_file}" IS_NEWER_THAN "${CMAKE_CURRENT_LIST_FILE}"
   OR NOT listed_head STREQUAL head)
  execute_process(COMMAND "${program}" --gtest_list_tests
    WORKING_DIRECTORY "${work_dir}" OUTPUT_VARIABLE listed RESULT_VARIABLE rc TIMEOUT 60)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${program} could not list its tests (${rc})")
  endif()
  string(REPLACE "\n" ";" lines "${listed}")
  set(out "${head}\n")
  set(split_at -1)
  # Headless, and away from the desktop the suite may be started from: a
  # test that wants a display starts its own X server.
  set(props "WORKING_DIRECTORY [=[${work_dir}]=] ENVIRONMENT [=[TAVRIN_HEADLESS=1;DISPLAY=;WAYLAND_DISPLAY=]=]")
  foreach(line IN LISTS lines)
    # Suite lines stand at the left and end with a dot; typed ones carry a
    # comment, as do the tests of parameterised suites.
    if(line MATCHES "^([^ #][^ ]*)\\.( +#.*)?$")
      set(suite "${CMAKE_MATCH_1}")
      # (ctest reads this file under the old policies: no IN_LIST)
      list(FIND split "${suite}" split_at)
      if(split_at EQUAL -1)
        string(APPEND out
          "add_test([=[${prefix}${suite}]=] [=[${runner}]=] [=[${program}]=] [=[--gtest_filter=${suite}.*]=])\n"
          "set_tests_properties([=[${prefix}${suite}]=] PROPERTIES ${props})\n")
        set(chained OFF)
        foreach(f IN LISTS fixtures)
          if(f MATCHES "^([^=]+)=(SETUP|REQUIRED):(.+)$" AND CMAKE_MATCH_1 STREQUAL suite)
            string(APPEND out
              "set_tests_properties([=[${prefix}${suite}]=] PROPERTIES FIXTURES_${CMAKE_MATCH_2} [=[${CMAKE_MATCH_3}]=])\n")
            set(chained ON)
          endif()
        endforeach()
        # A chain's legs run one after another: they start before all else,
        # so that the longest chain does not set the run's end.
        if(chained)
          string(APPEND out "set_tests_properties([=[${prefix}${suite}]=] PROPERTIES COST 2000)\n")
        endif()
      endif()
    elseif(NOT split_at EQUAL -1 AND line MATCHES "^  ([^ ]+)")
      set(test "${suite}.${CMAKE_MATCH_1}")
      string(APPEND out
        "add_test([=[${prefix}${test}]=] [=[${runner}]=] [=[${program}]=] [=[--gtest_filter=${test}]=])\n"
        "set_tests_properties([=[${prefix}${test}]=] PROPERTIES ${props} COST 1000)\n")
    endif()
  endforeach()
  file(WRITE "${list_file}" "${out}")
endif()
include("${list_file}")
