#!/usr/bin/env bash
# Runs one test program as CTest starts it. When the program passed but
# LeakSanitizer's own stop-the-world thread faulted at exit (a fault of the
# sanitizer runtime seen on loaded machines with the Mesa drivers in the
# process; no leak report), the program runs once more and that run counts.
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
rc=0
"$@" >"$out" 2>&1 || rc=$?
cat "$out"
if [ "$rc" -ne 0 ] && grep -q 'LeakSanitizer has encountered a fatal error' "$out" &&
  grep -q '^\[  PASSED  \]' "$out" && ! grep -q 'detected memory leaks' "$out"; then
  echo "run_test: the leak checker faulted after the tests passed; running them once more" >&2
  exec "$@"
fi
exit "$rc"
