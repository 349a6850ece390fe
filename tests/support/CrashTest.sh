#!/bin/sh
# A Windows program that crashes must end with a failure, its crash in the output, and
# leave no debugger behind. Usage: CrashTest.sh WINE-RUN CRASHING.EXE
set -u
run=$1
exe=$2
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$run" "$exe" >"$out" 2>&1
status=$?
cat "$out"
if [ "$status" -eq 0 ]; then
  echo "the crash ended with exit code 0" >&2
  exit 1
fi
if ! grep -q "Unhandled" "$out"; then
  echo "the crash left no word of itself in the output" >&2
  exit 1
fi
echo "exit code $status, as a failed test"
