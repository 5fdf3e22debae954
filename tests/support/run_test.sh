#!/usr/bin/env bash
# Runs one test program as CTest starts it. When the program passed but
# LeakSanitizer's own stop-the-world thread faulted at exit (a fault of the
# sanitizer runtime seen on loaded machines with the Mesa drivers in the
# process; no leak report), the program runs again, at most three times in
# all (on a busy CI machine two runs in a row have faulted), and the last run
# counts.
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
for run in 1 2 3; do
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
