# The one test build (build/test unless given), sourced by test.sh and
# fuzz.sh: clang with AddressSanitizer and UndefinedBehaviorSanitizer, the
# libraries also carrying libFuzzer's coverage counters, so that the test
# programs and the fuzz targets link the same library objects, built as
# shared libraries so that each program stays small, and optimized at -O1,
# where the play-throughs spend their time. Under CI,
# warnings are errors and the objects carry line tables only.
# TAVRIN_TEST_CMAKE_ARGS adds settings (for example a compiler launcher).

# tavrin_configure_tests FOLDER [CMAKE ARGS...]
tavrin_configure_tests() {
  local dir="$1"
  shift
  local werror=OFF ci=()
  if [ -n "${CI:-}" ]; then
    werror=ON
    ci=(-DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1)
  fi
  # A folder configured for another compiler (GCC, as the test build was
  # before) is configured anew: CMake keeps a folder's compiler.
  if [ -f "$dir/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:.*clang++' "$dir/CMakeCache.txt"; then
    echo "test: $dir was set up for another compiler; setting it up anew for clang" >&2
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
  fi
  # shellcheck disable=SC2086
  cmake -S . -B "$dir" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Debug -DTAVRIN_SANITIZE=ON -DTAVRIN_FUZZ=ON -DTAVRIN_LIBRARY_O1=ON -DTAVRIN_TESTS=ON -DTAVRIN_SHARED_LIBS=ON \
    -DTAVRIN_WERROR="$werror" "${ci[@]}" ${TAVRIN_TEST_CMAKE_ARGS:-} "$@"
}
