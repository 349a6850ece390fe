#!/usr/bin/env bash
# Every benchmark in one run, each against its floor: the command-line tool as whole
# processes beside cp (and its --diff beside normalise), the reader and the writer beside
# their floors on four shapes of script, the peak memory of the editor's read, the check of
# the files a script names, the editor's windows on the large script (Read, Compile, the
# start-up, the levels page's operations, the window of changes) and the editor's CPU use
# while idle. Builds the default preset's benchmarks first. Takes a few minutes; a busy
# machine widens the spread, so run it when the machine is quiet. ROUNDS (default 7) and
# REPETITIONS (default 5) set how many runs the medians are taken of, IDLE_SECONDS (default
# 10) how long the idle editor is watched, BUILD_DIR (default build/default) the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build/default}
cmake --preset default -B "$build" >/dev/null
cmake --build "$build" --target script_bench script_process_bench script_read_memory \
  file_check_bench editor_bench editor_idle_cpu
bench=$build/bench

# Qt's offscreen platform warns of every window whose size hints change; nothing is wrong.
offscreen() {
  QT_QPA_PLATFORM=offscreen "$@" 2> >(grep -v --line-buffered 'does not support propagateSizeHints' >&2)
}

echo "== daro-script as whole processes"
"$bench"/script_process_bench "${ROUNDS:-7}"
echo
echo "== The reader and the writer against their floors"
"$bench"/script_bench --benchmark_repetitions="${REPETITIONS:-5}" \
  --benchmark_report_aggregates_only=true --benchmark_color=false
echo
echo "== Peak memory of the editor's read"
"$bench"/script_read_memory
echo
echo "== The check of the files the script names, against opening each once"
"$bench"/file_check_bench --benchmark_repetitions="${REPETITIONS:-5}" \
  --benchmark_report_aggregates_only=true --benchmark_color=false
echo
echo "== The editor's windows on the large script, each beside its floor: the window of"
echo "   changes (\"Pokaż zmiany\") filled and first painted and its comparison alone, the"
echo "   levels page's operations, Read, Compile and the start-up"
offscreen "$bench"/editor_bench \
  --benchmark_repetitions="${REPETITIONS:-5}" --benchmark_report_aggregates_only=true \
  --benchmark_color=false
echo
# Offscreen the window draws into memory; on an X server in memory it also talks to the
# server as on a desktop (its events, its cursor's blinking).
echo "== The editor's CPU use while idle, the main window shown"
echo -n "offscreen: "
offscreen "$bench"/editor_idle_cpu "${IDLE_SECONDS:-10}"
if command -v xvfb-run >/dev/null; then
  echo -n "X server (Xvfb): "
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$bench"/editor_idle_cpu "${IDLE_SECONDS:-10}"
else
  echo "X server: not measured (no xvfb-run; Debian's xvfb)"
fi
