#!/usr/bin/env bash
# Builds the script reader's fuzz target (the "fuzz" preset, clang) and runs it for the
# given number of seconds (default 60) from a scratch copy of fuzz/corpus. Further
# arguments go to libFuzzer. For a long run, give the time and, to keep the grown corpus,
# DARO_FUZZ_KEEP=FOLDER:
#   DARO_FUZZ_KEEP=/tmp/fuzz-run fuzz/run.sh 1800
# The run's seed is printed first; DARO_FUZZ_SEED=N repeats a run with it. Every input
# that crashed, leaked, hung or ran out of memory is copied to build/fuzz-findings/ and
# named in the log, so a red run can be reproduced:
#   build/fuzz/fuzz/fuzz_script_reader build/fuzz-findings/crash-...
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

seconds=${1:-60}
shift || true

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

seed=${DARO_FUZZ_SEED:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}
# libFuzzer takes 0 for "pick one yourself", which could not be repeated.
[ "$seed" -eq 0 ] && seed=1
echo "Fuzz: seed $seed (repeat with DARO_FUZZ_SEED=$seed fuzz/run.sh $seconds)"

work=${DARO_FUZZ_KEEP:-}
scratch=$(mktemp -d)
[ -z "$work" ] && work=$scratch
findings="$root/build/fuzz-findings"
keep_findings() {
  local found=0
  for f in "$scratch"/artifacts/*; do
    [ -e "$f" ] || continue
    mkdir -p "$findings"
    cp "$f" "$findings/"
    echo "Fuzz: kept $findings/$(basename "$f")"
    found=1
  done
  [ $found -eq 1 ] || echo "Fuzz: nothing crashed, leaked or hung"
  rm -rf "$scratch"
}
trap keep_findings EXIT

mkdir -p "$work/corpus" "$scratch/artifacts"
cp fuzz/corpus/* "$work/corpus"/
cd "$work"
status=0
"$root/build/fuzz/fuzz/fuzz_script_reader" -seed="$seed" -max_total_time="$seconds" -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$scratch/artifacts/" "$@" corpus \
  >"$scratch/log" 2>&1 || status=$?
if [ $status -eq 0 ]; then
  tail -n 15 "$scratch/log"
else
  # The whole report of what went wrong, and the log kept beside the inputs.
  tail -n 150 "$scratch/log"
  cp "$scratch/log" "$scratch/artifacts/fuzz.log"
  echo "Fuzz: failed with exit code $status"
fi
exit $status
