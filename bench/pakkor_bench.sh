#!/usr/bin/env bash
# Packs a tree of 10,000 small files and a few large ones with pakkor, beside `cat` of the same
# files in pakkor's order into one file and `tar -cf` of the tree. After one warm-up run each,
# every round runs the three in turn (the order rotates from round to round) and the ratios of
# that round are taken; the medians of the rounds' ratios are printed with the median times.
# Before timing, the archive's data area must hold exactly the bytes that cat wrote.
# Usage: bash bench/pakkor_bench.sh [path/to/pakkor] [rounds]
#        (default: the run build's pakkor, 7 rounds)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
pakkor="${1:-$root/build/run/archive-builder/pakkor}"
rounds="${2:-7}"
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

# The files in pakkor's order: the top folder's files, then each folder's, names sorted
# without regard to case (all of these names are lower case already).
(cd "$tree" && { ls -1 | grep -v '^d[0-9]*$'; for d in $(ls -1d d* | sort); do
  ls -1 "$d" | sort | sed "s|^|$d/|"; done; }) > "$work/order.txt"
tr '\n' '\0' < "$work/order.txt" > "$work/order.nul"

run_pakkor() { (cd "$tree" && "$pakkor" "*.*" "$work/out.res" -R -P -E > /dev/null < /dev/null); }
run_cat() { (cd "$tree" && xargs -0 cat < "$work/order.nul" > "$work/out.cat"); }
run_tar() { (cd "$tree" && tar -cf "$work/out.tar" .); }

now_ns() { date +%s%N; }
time_ns() {
  local t0 t1
  t0=$(now_ns)
  "$@"
  t1=$(now_ns)
  echo $((t1 - t0))
}

# Warm-up, and the check that both wrote the same data.
run_pakkor
run_cat
run_tar
count=$(od -An -t d4 -N 4 "$work/out.res" | tr -d ' ')
data_at=$((4 + 38 * (count + 1)))
if ! tail -c +$((data_at + 1)) "$work/out.res" | cmp -s - "$work/out.cat"; then
  echo "pakkor's data area and cat's output differ" >&2
  exit 1
fi

declare -a p_ns c_ns t_ns pc pt
for ((r = 0; r < rounds; r++)); do
  case $((r % 3)) in
  0) p=$(time_ns run_pakkor); c=$(time_ns run_cat); t=$(time_ns run_tar) ;;
  1) c=$(time_ns run_cat); t=$(time_ns run_tar); p=$(time_ns run_pakkor) ;;
  2) t=$(time_ns run_tar); p=$(time_ns run_pakkor); c=$(time_ns run_cat) ;;
  esac
  p_ns+=("$p"); c_ns+=("$c"); t_ns+=("$t")
  pc+=("$(awk -v p="$p" -v c="$c" 'BEGIN { printf "%.4f", p / c }')")
  pt+=("$(awk -v p="$p" -v t="$t" 'BEGIN { printf "%.4f", p / t }')")
done

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

echo "entries packed: $count; archive $(stat -c %s "$work/out.res") bytes," \
  "cat $(stat -c %s "$work/out.cat") bytes, tar $(stat -c %s "$work/out.tar") bytes"
awk -v p="$(median "${p_ns[@]}")" -v c="$(median "${c_ns[@]}")" -v t="$(median "${t_ns[@]}")" \
  -v pc="$(median "${pc[@]}")" -v pt="$(median "${pt[@]}")" -v n="$rounds" 'BEGIN {
  printf "medians of %d rounds: pakkor %.3f s, cat %.3f s, tar -cf %.3f s;", n, p / 1e9, c / 1e9, t / 1e9
  printf " ratio pakkor/cat %.2f, pakkor/tar %.2f\n", pc, pt }'
