#!/usr/bin/env bash
# Sets up, builds (AddressSanitizer + UndefinedBehaviorSanitizer) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh

werror=OFF
if [ -n "${CI:-}" ]; then werror=ON; fi

cmake -S . -B build/test -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug -DTAVRIN_SANITIZE=ON -DTAVRIN_TESTS=ON -DTAVRIN_WERROR="$werror"
cmake --build build/test
ctest --test-dir build/test --output-on-failure -j "$(nproc)" --timeout 300
