#!/usr/bin/env bash
# Installs what is missing, builds, starts the stand-in backend on loopback over HTTPS and
# opens Tidewell on it. The backend stops when the program ends.
#
# Without a display (no DISPLAY), the window runs under Xvfb: once today's brief is shown a
# screenshot is saved to build/run/tidewell.png and the program is closed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source scripts/lib/dev-backend.sh

scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target tidewell app tidewell-backend

run=$root/build/run
# With fault injection, so that failures can be tried by hand (curl .../__faults); loopback only.
start_dev_backend "$root" "$root/build/bin" "$run" --fault-injection
trap 'kill "$backend_pid" 2>/dev/null || true; wait "$backend_pid" 2>/dev/null || true' EXIT
echo "stand-in backend at $origin (fault injection on: $origin/__faults)"

if [ -n "${DISPLAY:-}" ]; then
  status=0
  "$root/build/bin/tidewell" || status=$?
  exit "$status"
fi

shoot_brief_under_xvfb "$root" "$root/build/bin/tidewell" "$run" 30
echo "no display: ran under Xvfb; screenshot of today's brief saved to $run/tidewell.png"
