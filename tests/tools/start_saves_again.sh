#!/usr/bin/env bash
# The pack's start saves made twice, side by side, each into a copy of the
# pack, the second with new memory filled otherwise: each save comes out
# the same bytes both times.
#
#   start_saves_again.sh <mkstartsave> <pack folder> <module folder>
set -u
tool="$1" pack="$2" modules="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for run in a b; do
  cp -r "$pack" "$work/$run" || exit 1
  rm -f "$work/$run"/*.SAV
done
"$tool" "$work/a" "$modules" &
first=$!
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}malloc_fill_byte=90:max_malloc_fill_size=1000000000" \
  "$tool" "$work/b" "$modules" || exit 1
wait "$first" || exit 1
saves=0 differ=0
for s in "$work/a"/*.SAV; do
  [ -e "$s" ] || continue
  saves=$((saves + 1))
  if ! cmp "$s" "$work/b/$(basename "$s")"; then
    differ=$((differ + 1))
  fi
done
if [ "$saves" -lt 12 ]; then
  echo "only $saves start saves made" >&2
  exit 1
fi
echo "$saves start saves, $differ of them not the same bytes"
[ "$differ" -eq 0 ]
