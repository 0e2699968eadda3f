#!/usr/bin/env bash
# Installs what is missing, builds, starts the stand-in backend on loopback over HTTPS and
# opens Tidewell on it. The backend stops when the program ends.
#
#   scripts/run.sh [--fault-injection]
#
# Without a display (no DISPLAY), the window runs under Xvfb: once today's brief is shown a
# screenshot is saved to build/run/tidewell.png and the program is closed.
#
# --fault-injection starts the backend with /__faults, so that failures can be tried by hand
# (off by default). It answers loopback clients that send the admin token the backend writes
# at each start to build/run/backend-data/fault-admin-token (owner-only) as
# "Authorization: Bearer <token>"; the script prints a curl command that does.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source scripts/lib/dev-backend.sh

backend_options=()
for argument in "$@"; do
  case $argument in
    --fault-injection) backend_options+=(--fault-injection) ;;
    -h|--help) sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "run.sh: unknown option $argument (try --help)" >&2; exit 2 ;;
  esac
done

scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target tidewell app tidewell-backend

run=$root/build/run
start_dev_backend "$root" "$root/build/bin" "$run" "${backend_options[@]}"
trap 'kill "$backend_pid" 2>/dev/null || true; wait "$backend_pid" 2>/dev/null || true' EXIT
echo "stand-in backend at $origin"
if [ "${#backend_options[@]}" -gt 0 ]; then
  echo "fault injection on, for example:"
  echo "  curl --cacert $run/certs/ca.pem -H \"Authorization: Bearer \$(cat $run/backend-data/fault-admin-token)\" \\"
  echo "       -X POST $origin/__faults -d '{\"path\":\"/api/v1/daily-brief\",\"status\":503}'"
fi

if [ -n "${DISPLAY:-}" ]; then
  status=0
  "$root/build/bin/tidewell" || status=$?
  exit "$status"
fi

shoot_brief_under_xvfb "$root" "$root/build/bin/tidewell" "$run" 30
echo "no display: ran under Xvfb; screenshot of today's brief saved to $run/tidewell.png"
