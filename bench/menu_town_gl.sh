#!/usr/bin/env bash
# The main menu and the town view on Mesa's llvmpipe at 1024 x 768 (menu_town_gl_bench): once
# with eight drawing threads, once pinned to one core with one drawing thread. Each run prints,
# as medians of its rounds, the program's frames a second, the bare frame's, their ratio
# (goal: at most 1.5 on one core) and the main thread's own milliseconds a frame (goal: at most
# 4); the load of the machine is printed before each run. The bench starts its own X server.
# Usage: bash bench/menu_town_gl.sh [build folder] [core for the pinned run]
#        (default: the run build, build/run, and core 0)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/run}" && pwd)"
core="${2:-0}"
bench="$build/bench/menu_town_gl_bench"
if [ ! -x "$bench" ]; then
  echo "no menu_town_gl_bench in $build/bench: build it, or pass the build folder" >&2
  exit 1
fi
show() { grep -E '^BM_|^-|^Benchmark' || true; }

echo "eight drawing threads; load: $(cut -d' ' -f1-3 /proc/loadavg)"
LP_NUM_THREADS=8 "$bench" 2>/dev/null | show
echo "one core ($core), one drawing thread; load: $(cut -d' ' -f1-3 /proc/loadavg)"
LP_NUM_THREADS=1 taskset -c "$core" "$bench" 2>/dev/null | show
