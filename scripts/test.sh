#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite; then the unit and
# UI tests again with AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzz targets on
# their seed inputs and for a few seconds each (scripts/sanitize-tests.sh, scripts/fuzz.sh);
# then the Windows program: its Qt (from the cache, or built once: scripts/build-windows-qt.sh),
# the program, its installer, its unit tests under Wine and the installed program under Wine.
# Extra arguments go to the Linux ctest run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/format.sh --check
cmake --preset default >/dev/null
cmake --build --preset default
ctest --preset default "$@"

scripts/sanitize-tests.sh
scripts/fuzz.sh replay
scripts/fuzz.sh run "${TIDEWELL_FUZZ_SECONDS:-5}"

# After the Linux tests, never beside them: the Windows build uses every core.
scripts/build-windows.sh
scripts/package-windows.sh --no-build
eval "$(scripts/build-windows-qt.sh --print-prefixes)"
TIDEWELL_WINDOWS_QT=$QT_PREFIX TIDEWELL_WINDOWS_QCORO=$QCORO_PREFIX ctest --preset windows
