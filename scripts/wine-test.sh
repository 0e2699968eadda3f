#!/usr/bin/env bash
# Runs one Windows test program under Wine for CTest (the windows preset's cross-compiling
# emulator): in a Wine prefix of the build tree's own (made once), with the Qt of the build on
# the DLL path, headless and without Wine's own chatter.
#
#   scripts/wine-test.sh PROGRAM.exe [ARGUMENTS...]
set -euo pipefail
program=$1
shift
# The build tree is the one the program was built in: BUILD/bin/PROGRAM.exe.
build=$(cd "$(dirname "$program")/.." && pwd)
[ -f "$build/CMakeCache.txt" ] || { echo "wine-test: $program is not in a build tree's bin folder" >&2; exit 2; }
export WINEPREFIX=${WINEPREFIX:-$build/wine-prefix}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe,winebrowser.exe=d"
unset DISPLAY WAYLAND_DISPLAY
# One prefix for all tests; the first to come makes it, the others wait for it.
exec 9>"$build/wine-prefix.lock"
flock 9
if [ ! -f "$WINEPREFIX/.tidewell-ready" ]; then
  wineboot --init >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.tidewell-ready"
fi
flock -u 9
qt=$(sed -n 's/^TIDEWELL_WINDOWS_QT:[A-Z]*=//p' "$build/CMakeCache.txt")
WINEPATH=$(winepath -w "$qt/bin")
export WINEPATH
exec wine "$program" "$@"
