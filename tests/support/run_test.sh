#!/usr/bin/env bash
# Runs one test program as CTest starts it. When the program passed but
# LeakSanitizer's own stop-the-world thread faulted at exit (a fault of the
# sanitizer runtime seen on loaded machines with the Mesa drivers in the
# process; no leak report), the program runs again. On a busy CI machine one
# program faulted so run after run, so the third run goes without the leak
# checker, saying so; its tests still count.
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
for run in 1 2 3; do
  if [ "$run" -eq 3 ]; then
    echo "run_test: the leak checker faulted twice; this last run goes without it" >&2
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
  fi
  rc=0
  "$@" >"$out" 2>&1 || rc=$?
  cat "$out"
  if [ "$rc" -eq 0 ] || [ "$run" -eq 3 ] ||
    ! grep -q 'LeakSanitizer has encountered a fatal error' "$out" ||
    ! grep -q '^\[  PASSED  \]' "$out" || grep -q 'detected memory leaks' "$out"; then
    exit "$rc"
  fi
  echo "run_test: the leak checker faulted after the tests passed; running them once more" >&2
done
