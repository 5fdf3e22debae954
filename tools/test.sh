#!/usr/bin/env bash
# Sets up, builds (AddressSanitizer + UndefinedBehaviorSanitizer) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh

werror=OFF
debug_info=()
if [ -n "${CI:-}" ]; then
  werror=ON
  # Line tables are all the sanitizers' reports need, and they build faster.
  debug_info=(-DCMAKE_CXX_FLAGS_DEBUG=-g1)
  # Every tracked source must be formatted as the root .clang-format says.
  if ! git ls-files -z -- '*.h' '*.cpp' | xargs -0 clang-format --dry-run -Werror; then
    echo "test: sources above differ from .clang-format (run clang-format -i on them)" >&2
    exit 1
  fi
fi

cmake -S . -B build/test -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug -DTAVRIN_SANITIZE=ON -DTAVRIN_TESTS=ON -DTAVRIN_WERROR="$werror" \
  "${debug_info[@]}"
cmake --build build/test
# CI also builds the fuzz targets and runs each for a few seconds; the tests
# still run when one of them failed, and the script then ends non-zero.
fuzz_rc=0
fuzz_log=build/fuzz-run.log
if [ -n "${CI:-}" ]; then
  mkdir -p build
  FUZZ_PARALLEL=4 bash tools/fuzz.sh 3 2>&1 | tee "$fuzz_log" || fuzz_rc=$?
fi
ctest --test-dir build/test --output-on-failure -j "$(nproc)" --timeout 600
# The fuzz run's faults again, so that they stand at the end of a long log.
if [ "$fuzz_rc" -ne 0 ]; then
  echo "test: the fuzz run failed (exit $fuzz_rc); its faults:" >&2
  grep -a -A14 'FAILED\|ERROR:\|error:\|Error [0-9]' "$fuzz_log" | tail -60 >&2 || tail -40 "$fuzz_log" >&2
fi
exit "$fuzz_rc"
