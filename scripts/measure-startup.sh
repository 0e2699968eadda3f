#!/usr/bin/env bash
# Start-up of tidewell against a minimal Qt Widgets program (a window with a label and a list),
# measured in the same run under Xvfb: median time from process start to the first frame on
# screen, and peak memory (VmHWM) shortly after it.
#
#   scripts/measure-startup.sh [build-dir]        (RUNS=9 SETTLE_MS=500 by default; TIMELINE=1
#                                                  adds the median time of each start-up mark)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${RUNS:-9}
settle=${SETTLE_MS:-500}

if [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target tidewell app tidewell-backend bench_minimal_widgets startup_probe >/dev/null

# tidewell runs against the stand-in backend on loopback, with its own data folder (the first,
# warm-up run creates the device identity; the measured runs start like a returning user).
root=$PWD
source scripts/lib/dev-backend.sh
build_dir=$(cd "$build" && pwd)
run=$build_dir/startup-run
rm -rf "$run"
export HOME=$run/home XDG_DATA_HOME=$run/home/share XDG_CONFIG_HOME=$run/home/config
unset APPDATA LOCALAPPDATA
# A returning user: the welcome tutorial has been seen.
mkdir -p "$XDG_DATA_HOME/Tidewell"
touch "$XDG_DATA_HOME/Tidewell/onboarding_seen"
start_dev_backend "$root" "$build_dir/bin" "$run"
trap 'kill "$backend_pid" 2>/dev/null || true' EXIT

# Both programs get the same fresh X server; tidewell's window shows the module in bin/data.
xvfb-run -a -s "-screen 0 1920x1200x24" \
  "$build/bin/startup_probe" --runs "$runs" --settle-ms "$settle" ${TIMELINE:+--timeline} \
  "$build/bin/bench_minimal_widgets" "$build/bin/tidewell"
