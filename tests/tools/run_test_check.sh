#!/usr/bin/env bash
# The test runner's rule for running again: only a passed program whose leak
# checker faulted at exit runs again, at most three times in all, the third
# time without the leak checker; a failure or a leak report stands.
set -u
runner="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fails=0

# A fake test program: prints what its run number says and exits with it.
cat >"$dir/prog" <<'PROG'
#!/usr/bin/env bash
n=$(($(cat "$1/count" 2>/dev/null || echo 0) + 1))
echo "$n" >"$1/count"
eval "$(sed -n "${n}p" "$1/script")"
PROG
chmod +x "$dir/prog"

fault='echo "[  PASSED  ] 1 test."; echo "==1==LeakSanitizer has encountered a fatal error." >&2; exit 1'
leak='echo "[  PASSED  ] 1 test."; echo "==1==ERROR: LeakSanitizer: detected memory leaks" >&2; echo "==1==LeakSanitizer has encountered a fatal error." >&2; exit 1'
failed='echo "[  FAILED  ] 1 test."; echo "==1==LeakSanitizer has encountered a fatal error." >&2; exit 1'
pass='echo "[  PASSED  ] 1 test."; exit 0'

# case: the first, second, third and fourth runs, expected exit (0 or 1),
# expected runs
check() {
  rm -f "$dir/count"
  printf '%s\n%s\n%s\n%s\n' "$2" "$3" "$4" "$5" >"$dir/script"
  rc=0
  "$runner" "$dir/prog" "$dir" >/dev/null 2>&1 || rc=$?
  runs=$(cat "$dir/count")
  if [ "$([ "$rc" -eq 0 ] && echo 0 || echo 1)" != "$6" ] || [ "$runs" != "$7" ]; then
    echo "FAIL $1: exit $rc after $runs runs (expected $6 after $7)"
    fails=1
  fi
}
check "a pass runs once" "$pass" "$pass" "$pass" "$pass" 0 1
check "a checker fault after a pass runs again" "$fault" "$pass" "$pass" "$pass" 0 2
# A run that faults unless the leak checker is off.
unchecked='case "${ASAN_OPTIONS:-}" in *detect_leaks=0*) '"$pass"' ;; *) '"$fault"' ;; esac'
check "a second fault runs a third time without the checker" "$fault" "$fault" "$unchecked" "$pass" 0 3
check "a second run keeps the checker" "$fault" "$unchecked" "$pass" "$pass" 0 3
check "a third run's failure stands" "$fault" "$fault" "$failed" "$pass" 1 3
check "a leak report stands" "$leak" "$pass" "$pass" "$pass" 1 1
check "a leak report on a later run stands" "$fault" "$leak" "$pass" "$pass" 1 2
check "a failed test stands" "$failed" "$pass" "$pass" "$pass" 1 1
check "a failed later run stands" "$fault" "$failed" "$pass" "$pass" 1 2
exit "$fails"
