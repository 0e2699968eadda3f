#!/usr/bin/env bash
# Start-up of tidewell against two minimal Qt Widgets programs, measured in the same run under
# Xvfb: median time from process start to the first frame on screen, to a brief on screen and
# to the backend's brief on screen, and peak memory (VmHWM) shortly after.
#
#   scripts/measure-startup.sh [build-dir]   (RUNS=9 SETTLE_MS=500 by default; TIMELINE=1 adds
#                                             the median time of each start-up mark;
#                                             BASELINE=<build dir of another tree> adds its
#                                             tidewell, e.g. an older commit's, for comparison)
#
# The backend (the stand-in, HTTPS on loopback) is reached through the latency proxy, once
# holding nothing (0 ms) and once holding every chunk 75 ms each way (150 ms round trip); one
# table for each. The programs, interleaved:
#   minimal           a window with a label and a list (bench/startup/minimal_widgets.cpp)
#   minimal https     the same, plus one HTTPS request to the backend with the same CA handling
#                     and one label of Chinese text from its answer (the floor for memory that
#                     a program like this one has: TLS and a CJK font)
#   tidewell first    a first start: nothing stored (the store is removed before every run)
#   tidewell again    a returning start: today's brief stored by the run before
# "brief shown" is the store's copy where there is one; "network brief" the backend's answer;
# "after request" how long after the program's first request that answer was on screen.
# The machine may be shared with other work: compare figures of one run, and take medians.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${RUNS:-9}
settle=${SETTLE_MS:-500}

if [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target tidewell app tidewell-backend bench_minimal_widgets bench_minimal_https_widgets \
  startup_probe >/dev/null

root=$PWD
source scripts/lib/dev-backend.sh
build_dir=$(cd "$build" && pwd)
run=$build_dir/startup-run
rm -rf "$run"
export HOME=$run/home XDG_CONFIG_HOME=$run/home/config
unset APPDATA LOCALAPPDATA XDG_DATA_HOME
start_dev_backend "$root" "$build_dir/bin" "$run"
pids=("$backend_pid")
trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT
backend_port=${origin##*:}

# start_proxy DELAY_MS: a latency proxy in front of the backend; sets proxy_origin.
start_proxy() {
  local delay=$1 out=$run/proxy-$1ms.out
  "$root/scripts/latency-proxy.py" --listen 127.0.0.1:0 --target "127.0.0.1:$backend_port" --delay-ms "$delay" \
    >"$out" &
  pids+=($!)
  proxy_origin=
  for _ in $(seq 1 100); do
    proxy_origin=$(sed -n 's/^latency-proxy listening on /https:\/\//p' "$out")
    [ -n "$proxy_origin" ] && return 0
    sleep 0.05
  done
  echo "the latency proxy did not start" >&2
  return 1
}

# Each program its own data folder, each a returning user who has seen the tutorial.
data_folder() {
  mkdir -p "$run/data/$1/Tidewell"
  touch "$run/data/$1/Tidewell/onboarding_seen"
  echo "$run/data/$1"
}

for delay in 0 75; do
  start_proxy "$delay"
  deployment=$run/deployment-${delay}ms.json
  "$root/scripts/make-dev-deployment.sh" "$deployment" "$proxy_origin" "$run/certs/ca.pem"
  first=$(data_folder "first-$delay") again=$(data_folder "again-$delay")
  programs=(
    "$build_dir/bin/bench_minimal_widgets" --label minimal --wait-for -
    "$build_dir/bin/bench_minimal_https_widgets" --label "minimal https" --wait-for "answer shown"
      --env "TIDEWELL_DEPLOYMENT=$deployment"
    "$build_dir/bin/tidewell" --label "tidewell first" --env "TIDEWELL_DEPLOYMENT=$deployment"
      --env "XDG_DATA_HOME=$first" --fresh "$first/Tidewell/briefs"
    "$build_dir/bin/tidewell" --label "tidewell again" --env "TIDEWELL_DEPLOYMENT=$deployment"
      --env "XDG_DATA_HOME=$again"
  )
  if [ -n "${BASELINE:-}" ]; then
    baseline=$(data_folder "baseline-$delay")
    programs+=("$(cd "$BASELINE" && pwd)/bin/tidewell" --label "baseline tidewell" --env "TIDEWELL_DEPLOYMENT=$deployment"
      --env "XDG_DATA_HOME=$baseline" --fresh "$baseline/Tidewell/briefs")
  fi
  echo
  echo "== backend behind the latency proxy: $((delay * 2)) ms round trip"
  # All programs get the same fresh X server; tidewell's window shows the module in bin/data.
  xvfb-run -a -n "$(xvfb_display_search_start)" -s "-screen 0 1920x1200x24" \
    "$build_dir/bin/startup_probe" --runs "$runs" --settle-ms "$settle" ${TIMELINE:+--timeline} "${programs[@]}"
done
