#!/usr/bin/env bash
# The game left alone headless: `tavrin` started on the demo pack without a display, given a few
# seconds to reach its main menu, then its user and system time over 10 s of wall time, read from
# /proc, as a share of one core (goal: at most 0.10). Then the in-process benchmark beside it
# measures the main menu and a game started from it the same way.
# Usage: bash bench/idle_cpu.sh [build folder] (default: the run build, build/run)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/run}" && pwd)"
game="$build/game"
if [ ! -x "$game/tavrin" ]; then
  echo "no tavrin in $game: build the game and its pack, or pass the build folder" >&2
  exit 1
fi

user="$(mktemp -d)"
trap 'rm -rf "$user"' EXIT
mkdir -p "$user/My Games/Tavrin"
# 1024 x 768, 32 bits, windowed: the main menu shows at start.
printf '\0\0\0\0\0\4\0\0\0\3\0\0\40\0\0\0\74\0\0\0\0\0\0\0\0\0\0\0\1' >"$user/My Games/Tavrin/VCONFIG.DAT"

cd "$game"
TAVRIN_HEADLESS=1 TAVRIN_USER_DIR="$user" ./tavrin -sound 0 >"$user/out.log" 2>&1 &
pid=$!
ticks=$(getconf CLK_TCK)
cpu() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
sleep 4
c0=$(cpu)
t0=$(date +%s%N)
sleep 10
c1=$(cpu)
t1=$(date +%s%N)
kill -INT "$pid"
wait "$pid" || true
awk -v c="$((c1 - c0))" -v hz="$ticks" -v ns="$((t1 - t0))" \
  'BEGIN { printf "main menu, tavrin: %.3f of a core\n", c / hz / (ns / 1e9) }'

if [ -x "$build/bench/idle_bench" ]; then
  "$build/bench/idle_bench"
fi
