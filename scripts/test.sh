#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the suite with g++,
# the suite again under AddressSanitizer and UndefinedBehaviorSanitizer, and the script
# reader's fuzz target for 60 seconds from its corpus.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

cmake --workflow --preset default
cmake --workflow --preset asan

fuzz/run.sh "${DARO_FUZZ_SECONDS:-60}"
