#!/usr/bin/env bash
# Builds the fuzz targets (the "fuzz" preset, clang) and runs them for the given number of
# seconds in all (default 60), each from a scratch copy of its corpus, fuzz/corpus/<name>:
# the script reader half the time, the WAV header reader and the recovery copy's reader a
# quarter each. Further arguments go to libFuzzer. For a long run, give the time and, to
# keep the grown corpora, DARO_FUZZ_KEEP=FOLDER (one folder a target inside it):
#   DARO_FUZZ_KEEP=/tmp/fuzz-run fuzz/run.sh 1800
# The run's seed is printed first; DARO_FUZZ_SEED=N repeats a run with it. Every input
# that crashed, leaked, hung or ran out of memory is copied to build/fuzz-findings/<target>/
# and named in the log, so a red run can be reproduced:
#   build/fuzz/fuzz/fuzz_script_reader build/fuzz-findings/fuzz_script_reader/crash-...
# An input that ran past the time limit (10 s) is run again alone with the same limit: a
# finding only when it is slow again (kept as timeout-...); one that runs in time alone was
# slow because the machine was busy, and is kept as slow-once-... without failing the run.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

seconds=${1:-60}
shift || true
limit=10

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

seed=${DARO_FUZZ_SEED:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}
# libFuzzer takes 0 for "pick one yourself", which could not be repeated.
[ "$seed" -eq 0 ] && seed=1
echo "Fuzz: seed $seed (repeat with DARO_FUZZ_SEED=$seed fuzz/run.sh $seconds)"

keep=${DARO_FUZZ_KEEP:-}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
findings="$root/build/fuzz-findings"
failed=0

# Keeps an input of the target's in the findings, under the name given.
keep_finding() {
  mkdir -p "$findings/$1"
  cp "$2" "$findings/$1/$3"
  echo "Fuzz: kept $findings/$1/$3"
}

# Runs one target for its share of the time; false when it found a fault.
fuzz() {
  local target=$1 share=$2 exe="$root/build/fuzz/fuzz/$1"
  shift 2
  local work="$scratch/$target" artifacts="$scratch/$target/artifacts"
  [ -n "$keep" ] && work="$keep/$target"
  mkdir -p "$work/corpus" "$artifacts"
  cp "$root/fuzz/corpus/${target#fuzz_}"/* "$work/corpus"/
  local start=$SECONDS left=$share status=0 executed=0 found=0
  # A timeout that is not slow again alone leaves the rest of the share to fuzz on.
  while [ "$left" -gt 0 ]; do
    status=0
    (cd "$work" && TMPDIR="$scratch" "$exe" -seed="$seed" -max_total_time="$left" \
      -timeout=$limit -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/" \
      "$@" corpus) >"$scratch/$target.log" 2>&1 || status=$?
    cat "$scratch/$target.log" >>"$scratch/$target.all.log"
    executed=$((executed + $(sed -n 's/^stat::number_of_executed_units: *//p' "$scratch/$target.log" | tail -n 1 | grep . || echo 0)))
    local retry=0
    for f in "$artifacts"/*; do
      [ -e "$f" ] || continue
      local name
      name=$(basename "$f")
      case "$name" in
      timeout-*)
        if (cd "$work" && TMPDIR="$scratch" "$exe" -timeout=$limit -rss_limit_mb=2048 "$f") \
          >"$scratch/$target.rerun.log" 2>&1; then
          echo "Fuzz: $target: $name ran past ${limit} s while fuzzing, but in time alone: not a finding"
          keep_finding "$target" "$f" "slow-once-${name#timeout-}"
          [ "$status" -ne 0 ] && retry=1 && status=0
        else
          echo "Fuzz: $target: $name ran past ${limit} s again alone: a finding"
          cat "$scratch/$target.rerun.log" >>"$scratch/$target.all.log"
          keep_finding "$target" "$f" "$name"
          found=1
        fi
        ;;
      *)
        keep_finding "$target" "$f" "$name"
        case "$name" in slow-unit-*) ;; *) found=1 ;; esac
        ;;
      esac
      rm -f "$f"
    done
    left=$((share - (SECONDS - start)))
    [ $retry -eq 1 ] || break
  done
  local took=$((SECONDS - start))
  [ "$took" -gt 0 ] || took=1
  if [ "$status" -eq 0 ] && [ $found -eq 0 ]; then
    tail -n 12 "$scratch/$target.log"
    echo "Fuzz: $target: $executed inputs in $took s ($((executed / took)) a second), nothing crashed, leaked or hung"
    return 0
  fi
  # The whole report of what went wrong, and the log kept beside the inputs.
  tail -n 150 "$scratch/$target.all.log"
  mkdir -p "$findings/$target"
  cp "$scratch/$target.all.log" "$findings/$target/fuzz.log"
  echo "Fuzz: $target failed (exit code $status); its log is $findings/$target/fuzz.log"
  return 1
}

script_share=$((seconds / 2))
wav_share=$((seconds / 4))
recovery_share=$((seconds - script_share - wav_share))
fuzz fuzz_script_reader $script_share "$@" || failed=1
fuzz fuzz_wav_header $wav_share "$@" || failed=1
fuzz fuzz_recovery_copy $recovery_share "$@" || failed=1
exit $failed
