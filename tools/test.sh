#!/usr/bin/env bash
# Sets up, builds and runs every test. The test programs are built with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer (tools/test_config.sh) and
# run through CTest in parallel. CI also checks the format, compiles every
# source of the libraries, programs and benchmarks and every header alone
# with GCC, and builds the fuzz targets on the same library objects and runs
# them beside the tests; it ends with the time each step took.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/test_config.sh

started=$SECONDS
mark=$SECONDS
times=()
phase() {
  times+=("$1 $((SECONDS - mark))s")
  mark=$SECONDS
}

bash tools/setup.sh
phase "package check"

gcc_check() {
  # GCC, the compiler of the game's own builds, compiles every object of the
  # libraries, programs, benchmarks (the run command builds them) and header
  # check with its warnings as errors, and links the programs against the
  # static libraries as the game's build does
  # (the test build's shared libraries would let a library reach one above
  # it); no sanitizer and no debug information, so that it stays cheap.
  local dir=build/gcc-check
  cmake -S . -B "$dir" -G Ninja -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG=-g0 -DCMAKE_CXX_FLAGS_DEBUG=-g0 \
    -DTAVRIN_TESTS=OFF -DTAVRIN_BENCH=ON -DTAVRIN_HEADER_CHECK=ON -DTAVRIN_WERROR=ON >/dev/null
  local targets
  mapfile -t targets < <(ninja -C "$dir" -t targets all |
    sed -n -E 's/^([^:]*(\.o|)): (C|CXX)_(COMPILER|EXECUTABLE_LINKER)__.*/\1/p')
  nice -n 10 ninja -C "$dir" "${targets[@]}"
}

header_check=(-DTAVRIN_HEADER_CHECK=ON)
gcc_pid=
gcc_log=build/gcc-check.log
# A step that fails ends the script only once the GCC check beside it ended,
# so that no build goes on behind it.
trap '[ -z "$gcc_pid" ] || wait "$gcc_pid" 2>/dev/null || true' EXIT
if [ -n "${CI:-}" ]; then
  # Every tracked source must be formatted as the root .clang-format says.
  if ! git ls-files -z -- '*.h' '*.cpp' |
    xargs -0 -n 64 -P "$(nproc)" clang-format --dry-run -Werror; then
    echo "test: sources above differ from .clang-format (run clang-format -i on them)" >&2
    exit 1
  fi
  phase "format check"
  # The GCC check runs beside the test build and CTest at a lower priority,
  # so that it takes the cores their links and long tails leave idle.
  mkdir -p build
  (
    at=$SECONDS
    gcc_check
    echo "gcc: checked in $((SECONDS - at))s"
  ) >"$gcc_log" 2>&1 &
  gcc_pid=$!
  # The GCC check compiles every header alone.
  header_check=(-DTAVRIN_HEADER_CHECK=OFF)
fi

tavrin_configure_tests build/test "${header_check[@]}"
phase "configure"
# CI builds the fuzz targets in the same run of the build, so that no core
# idles between the two.
build_targets=()
if [ -n "${CI:-}" ]; then build_targets=(--target all fuzz_all); fi
cmake --build build/test "${build_targets[@]}"
phase "test build"
# CI also runs each fuzz target for a few seconds, beside the tests: the
# fuzzers run for a fixed time, so they fill the cores the tests' long tail
# leaves idle. The tests still run when a fuzz target failed, and the script
# then ends non-zero.
fuzz_rc=0
fuzz_log=build/fuzz-run.log
fuzz_pid=
if [ -n "${CI:-}" ]; then
  mkdir -p build
  rm -f "$fuzz_log"
  cores="$(nproc)"
  # A fixed seed: a run on the same code tries what the last one tried, so a
  # fault the fuzzers meet by chance is found by a campaign, not by a merge.
  FUZZ_PARALLEL=$((cores > 4 ? cores : 4)) FUZZ_FLAGS="-seed=1 ${FUZZ_FLAGS:-}" \
    bash tools/fuzz.sh 3 >"$fuzz_log" 2>&1 &
  fuzz_pid=$!
  # The fuzz script configures the build folder again; CTest starts once
  # that is done, so that it reads settled test lists.
  while ! grep -aq 'fuzz: built in' "$fuzz_log" 2>/dev/null && kill -0 "$fuzz_pid" 2>/dev/null; do
    sleep 1
  done
fi
ctest_rc=0
ctest --test-dir build/test --output-on-failure -j "$(nproc)" --timeout 600 || ctest_rc=$?
phase "CTest"
if [ -n "$fuzz_pid" ]; then
  wait "$fuzz_pid" || fuzz_rc=$?
  grep -a '^fuzz: ' "$fuzz_log" || true
  ran="$(grep -ao -m1 'fuzz: ran in [0-9]*s' "$fuzz_log" | sed 's/fuzz: ran in //' || true)"
  times+=("fuzz run beside CTest ${ran:-?}")
  phase "fuzz run after CTest"
fi
gcc_rc=0
if [ -n "$gcc_pid" ]; then
  wait "$gcc_pid" || gcc_rc=$?
  checked="$(grep -ao -m1 'gcc: checked in [0-9]*s' "$gcc_log" | sed 's/gcc: checked in //' || true)"
  times+=("GCC check beside the build and CTest ${checked:-?}")
  phase "GCC check after CTest"
  if [ "$gcc_rc" -ne 0 ]; then
    echo "test: the GCC check failed (exit $gcc_rc); its log from the first failure:" >&2
    if grep -aq '^FAILED:' "$gcc_log"; then
      sed -n '/^FAILED:/,$p' "$gcc_log" | head -120 >&2
    else
      tail -40 "$gcc_log" >&2
    fi
  fi
fi
# The fuzz run's faults again, so that they stand at the end of a long log.
if [ "$fuzz_rc" -ne 0 ]; then
  echo "test: the fuzz run failed (exit $fuzz_rc); its faults:" >&2
  grep -a -A14 'FAILED\|ERROR:\|error:\|Error [0-9]' "$fuzz_log" | tail -60 >&2 || tail -40 "$fuzz_log" >&2
fi
if [ -n "${CI:-}" ]; then
  times+=("total $((SECONDS - started))s")
  (IFS=','; echo "test: times: ${times[*]}" | sed 's/,/, /g')
fi
[ "$ctest_rc" -eq 0 ] || exit "$ctest_rc"
[ "$gcc_rc" -eq 0 ] || exit "$gcc_rc"
exit "$fuzz_rc"
