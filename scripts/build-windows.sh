#!/usr/bin/env bash
# Builds the Windows program: the Qt for mingw-w64 first when the cache lacks it
# (scripts/build-windows-qt.sh), then the windows preset into build-windows/ (the program and
# the unit tests that run under Wine). Extra arguments go to the build (e.g. --target app).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-windows-qt.sh
eval "$(scripts/build-windows-qt.sh --print-prefixes)"
export TIDEWELL_WINDOWS_QT=$QT_PREFIX TIDEWELL_WINDOWS_QCORO=$QCORO_PREFIX
cmake --preset windows >/dev/null
cmake --build --preset windows "$@"
