#!/usr/bin/env bash
# The Windows lane: cross-compiles the Windows-only code and its test programs with
# mingw-w64 (tests/windows, cmake/mingw-w64.cmake) and runs them under Wine, headless
# (Xvfb) and without network access. Everything Wine writes stays in a temporary folder.
#
#   scripts/run-windows-tests.sh [build-dir]      (default: build-win beside the sources)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)

if [ "${1:-}" = "--inside" ]; then
  # Second stage: inside the network namespace and the X server.
  bin=$2
  cd "$bin"
  started=$(date +%s)
  wineboot --init >/dev/null 2>&1
  wineserver -w
  echo "windows lane: Wine prefix ready in $(($(date +%s) - started)) s"

  passed=0 failed=0 broken=()
  # run NAME PROGRAM [console] [VAR=value...]: one test program; its closing line counts.
  # "console" gives it a Windows console, which Wine makes only for a terminal: the program
  # runs under script(1) with its output in a file.
  run() {
    local name=$1 program=$2; shift 2
    local console=no
    if [ "${1:-}" = console ]; then console=yes; shift; fi
    echo "--- $name"
    local out="$TMPDIR/$name.out" status=0
    if [ $console = yes ]; then
      env "$@" timeout 300 script -qec "wine $program >'$out' 2>&1" /dev/null </dev/null >/dev/null || status=$?
    else
      env "$@" timeout 300 wine "$program" >"$out" 2>&1 </dev/null || status=$?
    fi
    tr -d '\r' <"$out" | grep -v -e '^wine: ' -e 'syswow64' || true
    local line
    line=$(tr -d '\r' <"$out" | grep -E '^[0-9]+ passed, [0-9]+ failed$' | tail -n1 || true)
    if [ -z "$line" ]; then
      broken+=("$name (exit $status, no closing line)")
      return
    fi
    passed=$((passed + $(echo "$line" | cut -d' ' -f1)))
    failed=$((failed + $(echo "$line" | cut -d' ' -f3)))
    [ "$status" -eq 0 ] || broken+=("$name (exit $status)")
  }

  run dpapi tst_dpapi.exe
  run fullscreen tst_fullscreen.exe
  run color_scheme tst_color_scheme.exe
  # The launch test puts its capture program in place of the system folder's rundll32.exe and
  # powershell.exe; Wine runs those files only when told they are native.
  run launch launch/tst_launch.exe "WINEDLLOVERRIDES=$WINEDLLOVERRIDES;rundll32.exe,powershell.exe=n"
  run resources tst_resources.exe
  run thread_exit_order tst_thread_exit_order.exe
  run host_exe tst_host_exe.exe console
  run host_window host/tst_host_window.exe "WINEDLLOVERRIDES=$WINEDLLOVERRIDES;dwmapi=n"
  wineserver -k || true

  echo "windows lane: Wine cannot show the per-user binding of DPAPI (its protection is not tied to the user) nor the look of the dark title bar (the attribute call is recorded instead)."
  for b in "${broken[@]}"; do echo "windows lane: FAILED $b"; done
  echo "$passed passed, $((failed + ${#broken[@]})) failed"
  [ "$failed" -eq 0 ] && [ "${#broken[@]}" -eq 0 ]
  exit
fi

build=${1:-$root/build-win}
for tool in x86_64-w64-mingw32-g++-posix wine wineboot xvfb-run; do
  command -v "$tool" >/dev/null || { echo "windows lane: $tool is missing; run scripts/install-deps.sh" >&2; exit 1; }
done

lane_start=$(date +%s)
cmake -S "$root/tests/windows" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" >/dev/null
cmake --build "$build" -j2
built=$(date +%s)
echo "windows lane: built in $((built - lane_start)) s"

work=$(mktemp -d "${TMPDIR:-/tmp}/tidewell-wine.XXXXXX")
cleanup() { WINEPREFIX="$work/prefix" wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"; }
trap cleanup EXIT
mkdir -p "$work/home" "$work/tmp"
# No Wine browser either: a web address that reached Wine's own rundll32 would otherwise be
# handed to a browser of this machine.
export WINEPREFIX="$work/prefix" HOME="$work/home" TMPDIR="$work/tmp" WINEDEBUG=-all \
  WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe,winebrowser.exe=d" LANG=C.UTF-8 LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY

# Nothing the tests start may reach another host: a network namespace of its own when the
# system allows one (root, or unprivileged user namespaces).
isolate=()
if unshare -n true 2>/dev/null; then
  isolate=(unshare -n)
  echo "windows lane: no network (own network namespace)"
elif unshare -rn true 2>/dev/null; then
  isolate=(unshare -rn)
  echo "windows lane: no network (own user and network namespace)"
else
  echo "windows lane: NOTE: cannot create a network namespace here (unshare -n refused); running with the network of this machine" >&2
fi

status=0
"${isolate[@]}" xvfb-run -a -s "-screen 0 2560x1600x24 -nolisten tcp" \
  "$root/scripts/run-windows-tests.sh" --inside "$build/bin" || status=$?
echo "windows lane: took $(($(date +%s) - lane_start)) s in all (Wine part $(($(date +%s) - built)) s)"
exit $status
