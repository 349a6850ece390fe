#!/usr/bin/env bash
# Every figure of the script core's benchmarks in one run, each against its floor: the
# command-line tool as whole processes beside cp (and its --diff beside normalise), the reader
# and the writer beside their floors on four shapes of script, the peak memory of the
# editor's read, and the editor's window of changes against its goals. Builds the
# default preset's benchmarks first. Takes a few minutes; a busy machine widens the spread,
# so run it when the machine is quiet. ROUNDS (default 7) and REPETITIONS (default 5) set
# how many runs the medians are taken of.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset default >/dev/null
cmake --build --preset default --target script_bench script_process_bench script_read_memory \
  file_check_bench editor_bench

echo "== daro-script as whole processes"
build/default/bench/script_process_bench "${ROUNDS:-7}"
echo
echo "== The reader and the writer against their floors"
build/default/bench/script_bench --benchmark_repetitions="${REPETITIONS:-5}" \
  --benchmark_report_aggregates_only=true --benchmark_color=false
echo
echo "== Peak memory of the editor's read"
build/default/bench/script_read_memory
echo
echo "== The check of the files the script names, against opening each once"
build/default/bench/file_check_bench --benchmark_repetitions="${REPETITIONS:-5}" \
  --benchmark_report_aggregates_only=true --benchmark_color=false
echo
echo "== The window of changes (\"Pokaż zmiany\"), filled and first painted, and its comparison alone"
QT_QPA_PLATFORM=offscreen build/default/bench/editor_bench --benchmark_filter=Changes \
  --benchmark_repetitions="${REPETITIONS:-5}" --benchmark_report_aggregates_only=true \
  --benchmark_color=false
