#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite; then the unit and
# UI tests again with AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzz targets on
# their seed inputs and for a few seconds each (scripts/sanitize-tests.sh, scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default
ctest --preset default "$@"

scripts/sanitize-tests.sh
scripts/fuzz.sh replay
scripts/fuzz.sh run "${TIDEWELL_FUZZ_SECONDS:-5}"
