#!/usr/bin/env bash
# Sets up, builds the game and its demo data pack, and starts the game on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh

cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIN_TESTS=OFF -DTAVRIN_BENCH=ON
cmake --build build/run
cd build/run/game
exec ./tavrin "$@"
