#!/usr/bin/env bash
# The pack's start saves made once more into a copy of the pack, with new
# memory filled otherwise than the build's run had it: each comes out the
# same bytes as the build's.
#
#   start_saves_again.sh <mkstartsave> <pack folder> <module folder>
set -u
tool="$1" pack="$2" modules="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$pack" "$work/pack" || exit 1
rm -f "$work/pack"/*.SAV
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}malloc_fill_byte=90:max_malloc_fill_size=1000000000"
"$tool" "$work/pack" "$modules" || exit 1
saves=0 differ=0
for s in "$pack"/*.SAV; do
  [ -e "$s" ] || continue
  saves=$((saves + 1))
  if ! cmp "$s" "$work/pack/$(basename "$s")"; then
    differ=$((differ + 1))
  fi
done
if [ "$saves" -lt 12 ]; then
  echo "only $saves start saves in $pack" >&2
  exit 1
fi
echo "$saves start saves, $differ of them not the same bytes"
[ "$differ" -eq 0 ]
