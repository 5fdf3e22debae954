#!/usr/bin/env bash
# The test runner's rule for a second run: only a passed program whose leak
# checker faulted at exit runs again; a failure or a leak report stands.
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

# case: first run, second run, expected exit (0 or 1), expected runs
check() {
  rm -f "$dir/count"
  printf '%s\n%s\n' "$2" "$3" >"$dir/script"
  rc=0
  "$runner" "$dir/prog" "$dir" >/dev/null 2>&1 || rc=$?
  runs=$(cat "$dir/count")
  if [ "$([ "$rc" -eq 0 ] && echo 0 || echo 1)" != "$4" ] || [ "$runs" != "$5" ]; then
    echo "FAIL $1: exit $rc after $runs runs (expected $4 after $5)"
    fails=1
  fi
}
check "a pass runs once" "$pass" "$pass" 0 1
check "a checker fault after a pass runs again" "$fault" "$pass" 0 2
check "a second fault stands" "$fault" "$fault" 1 2
check "a leak report stands" "$leak" "$pass" 1 1
check "a failed test stands" "$failed" "$pass" 1 1
exit "$fails"
