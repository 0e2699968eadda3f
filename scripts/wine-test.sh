#!/usr/bin/env bash
# Runs one Windows test program under Wine for CTest (the windows preset's cross-compiling
# emulator): in a Wine prefix of the build tree's own (made once), with the Qt of the build on
# the DLL path, headless and without Wine's own chatter.
#
#   scripts/wine-test.sh PROGRAM.exe [ARGUMENTS...]
#
# Wine fills APPDATA and LOCALAPPDATA from its own profile and drops the variables that start
# with QT_, whatever CTest set; the build's launcher (tests/support/wine_launcher.cpp) sets
# them inside Wine. QtTest writes to the debugger's channel, which Wine discards, unless it is
# told to use the standard output (QT_FORCE_STDERR_LOGGING), which CTest reads.
set -euo pipefail
program=$1
shift
# The build tree is the one the program was built in: BUILD/bin/PROGRAM.exe.
build=$(cd "$(dirname "$program")/.." && pwd)
[ -f "$build/CMakeCache.txt" ] || { echo "wine-test: $program is not in a build tree's bin folder" >&2; exit 2; }
launcher=$build/bin/tidewell_wine_launcher.exe
[ -f "$launcher" ] || { echo "wine-test: $launcher is missing: build the tests first" >&2; exit 2; }
export WINEPREFIX=${WINEPREFIX:-$build/wine-prefix}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe,winebrowser.exe=d"
unset DISPLAY WAYLAND_DISPLAY

# A Unix path as Windows sees it: Wine's drive Z: is the Unix root.
windows_path() {
  case $1 in
    /*) local path=${1//\//\\}; printf 'Z:%s' "$path" ;;
    *) printf '%s' "$1" ;;
  esac
}

# One prefix for all tests; the first to come makes it, the others wait for it.
exec 9>"$build/wine-prefix.lock"
flock 9
if [ ! -f "$WINEPREFIX/.tidewell-ready" ]; then
  wineboot --init >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.tidewell-ready"
fi
flock -u 9
exec 9>&-

qt=$(sed -n 's/^TIDEWELL_WINDOWS_QT:[A-Z]*=//p' "$build/CMakeCache.txt")
WINEPATH=$(windows_path "$qt/bin")
export WINEPATH

export QT_FORCE_STDERR_LOGGING=1
for name in APPDATA LOCALAPPDATA; do
  if [ -n "${!name:-}" ]; then
    export "TIDEWELL_WINE_SET_$name=$(windows_path "${!name}")"
  else
    export "TIDEWELL_WINE_SET_$name="
  fi
done
while IFS= read -r name; do
  export "TIDEWELL_WINE_SET_$name=${!name}"
done < <(compgen -e | grep '^QT_' || true)

exec wine "$launcher" "$(windows_path "$program")" "$@"
