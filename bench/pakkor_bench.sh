#!/usr/bin/env bash
# Packs a tree of 10,000 small files and a few large ones with pakkor and with `tar -cf`, and
# prints the wall times (best of 3, after one warm-up run each) and their ratio pakkor / tar.
# Usage: bash bench/pakkor_bench.sh [path/to/pakkor]   (default: the run build's pakkor)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
pakkor="${1:-$root/build/run/archive-builder/pakkor}"
if [ ! -x "$pakkor" ]; then
  echo "no pakkor at $pakkor: build it, or pass its path" >&2
  exit 1
fi
pakkor="$(cd "$(dirname "$pakkor")" && pwd)/$(basename "$pakkor")" # the runs cd into the tree

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
tree="$work/tree"

# 100 folders of 100 small files (50 to 2,000 bytes, unique names so that the duplicate
# question of "-R" stays silent) and 4 large files of 32 MiB.
base="$(head -c 1500 /dev/urandom | base64 -w 0)"
for d in $(seq -w 0 99); do
  mkdir -p "$tree/d$d"
  for f in $(seq -w 0 99); do
    len=$(( (10#$d * 100 + 10#$f) * 37 % 1951 + 50 ))
    printf '%s' "${base:0:len}" > "$tree/d$d/f$d$f.dat"
  done
done
for i in 1 2 3 4; do
  head -c $((32 * 1024 * 1024)) /dev/urandom > "$tree/big$i.bin"
done

now_ns() { date +%s%N; }

# Best wall time in nanoseconds of three runs of a command in the tree, after a warm-up.
best_of_3() {
  local best="" t0 t1
  (cd "$tree" && "$@" > /dev/null < /dev/null)
  for _ in 1 2 3; do
    t0=$(now_ns)
    (cd "$tree" && "$@" > /dev/null < /dev/null)
    t1=$(now_ns)
    if [ -z "$best" ] || [ $((t1 - t0)) -lt "$best" ]; then best=$((t1 - t0)); fi
  done
  echo "$best"
}

pakkor_ns=$(best_of_3 "$pakkor" "*.*" "$work/out.res" -R -P -E)
tar_ns=$(best_of_3 tar -cf "$work/out.tar" .)

count=$(od -An -t d4 -N 4 "$work/out.res" | tr -d ' ')
echo "entries packed: $count; archive $(stat -c %s "$work/out.res") bytes," \
  "tar $(stat -c %s "$work/out.tar") bytes"
awk -v p="$pakkor_ns" -v t="$tar_ns" 'BEGIN {
  printf "pakkor %.3f s, tar -cf %.3f s, ratio pakkor/tar %.2f\n", p / 1e9, t / 1e9, p / t }'
