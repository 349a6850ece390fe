#!/usr/bin/env bash
# Builds the script reader's fuzz target (the "fuzz" preset, clang) and runs it for the
# given number of seconds (default 60) from a scratch copy of fuzz/corpus. Further
# arguments go to libFuzzer. For a long run, give the time and, to keep what it found,
# DARO_FUZZ_KEEP=FOLDER (the grown corpus and any crashing inputs end up there):
#   DARO_FUZZ_KEEP=/tmp/fuzz-run fuzz/run.sh 1800
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

work=${DARO_FUZZ_KEEP:-}
if [ -z "$work" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work/corpus"
cp fuzz/corpus/* "$work/corpus"/
cd "$work"
"$OLDPWD/build/fuzz/fuzz/fuzz_script_reader" -max_total_time="$seconds" -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 "$@" corpus 2>&1 | tail -n 15
