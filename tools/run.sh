#!/usr/bin/env bash
# Sets up, builds the game and its demo data pack, and starts the game on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh

cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIN_TESTS=OFF -DTAVRIN_BENCH=ON
cmake --build build/run
# A first run plays in a 1024 x 768 window rather than full screen (VCONFIG.DAT,
# 29 bytes, in the game's user folder); the options change it and later runs
# keep what they chose.
video="${TAVRIN_USER_DIR:-${XDG_DOCUMENTS_DIR:-$HOME/Documents}}/My Games/Tavrin/VCONFIG.DAT"
if [ ! -e "$video" ]; then
  mkdir -p "$(dirname "$video")"
  printf '\0\0\0\0\0\4\0\0\0\3\0\0\40\0\0\0\74\0\0\0\0\0\0\0\0\0\0\0\1' >"$video"
fi
cd build/run/game
exec ./tavrin "$@"
