#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the suite with g++,
# the suite again under AddressSanitizer and UndefinedBehaviorSanitizer, and the script
# reader's fuzz target for 60 seconds from its corpus.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

cmake --workflow --preset default
cmake --workflow --preset asan

if [ -d fuzz ]; then
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz
  corpus=$(mktemp -d)
  trap 'rm -rf "$corpus"' EXIT
  cp fuzz/corpus/* "$corpus"/
  build/fuzz/fuzz/fuzz_script_reader -max_total_time="${DARO_FUZZ_SECONDS:-60}" \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "$corpus" 2>&1 | tail -n 15
fi
