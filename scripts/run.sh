#!/usr/bin/env bash
# Installs what is missing, builds, starts the stand-in backend on loopback over HTTPS and
# opens Tidewell on it. The backend stops when the program ends.
#
#   scripts/run.sh [--offline] [--fault-injection]
#
# Without a display (no DISPLAY), the window runs under Xvfb: once today's brief is shown a
# screenshot is saved to build/run/tidewell.png and the program is closed.
#
# With a display and a terminal, single keys in this terminal act on the backend while the
# window is open: o stops it (the window is offline: the brief kept from before, a banner with
# 重试) and starts it again on the same port (the window finds it by itself, or at once with
# 重试 or F5); q closes the window. --offline opens the window with the backend stopped (the
# brief from the last run is shown; without a display the screenshot shows it).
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
offline=0
for argument in "$@"; do
  case $argument in
    --fault-injection) backend_options+=(--fault-injection) ;;
    --offline) offline=1 ;;
    -h|--help) sed -n '2,20p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "run.sh: unknown option $argument (try --help)" >&2; exit 2 ;;
  esac
done

scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target tidewell app tidewell-backend

run=$root/build/run
start_dev_backend "$root" "$root/build/bin" "$run" "${backend_options[@]}"
trap 'kill "${app:-}" 2>/dev/null || true; stop_dev_backend' EXIT
echo "stand-in backend at $origin"
if [ "$offline" = 1 ]; then
  stop_dev_backend
  echo "backend stopped (--offline)"
fi
if [ "${#backend_options[@]}" -gt 0 ]; then
  echo "fault injection on, for example:"
  echo "  curl --cacert $run/certs/ca.pem -H \"Authorization: Bearer \$(cat $run/backend-data/fault-admin-token)\" \\"
  echo "       -X POST $origin/__faults -d '{\"path\":\"/api/v1/daily-brief\",\"status\":503}'"
fi

if [ -n "${DISPLAY:-}" ]; then
  "$root/build/bin/tidewell" &
  app=$!
  if [ -t 0 ]; then
    echo "keys here: o stops or starts the backend, q closes the window"
    while kill -0 "$app" 2>/dev/null; do
      key=
      read -rsn1 -t 0.5 key || true
      case $key in
        o)
          if [ -n "$backend_pid" ]; then
            stop_dev_backend
            echo "backend stopped: the window is offline (o starts it again)"
          else
            resume_dev_backend && echo "backend back at $origin"
          fi ;;
        q) kill "$app" 2>/dev/null || true; closed=1 ;;
      esac
    done
  fi
  status=0
  wait "$app" || status=$?
  [ "${closed:-0}" = 1 ] && status=0
  exit "$status"
fi

[ "$offline" = 1 ] && export BRIEF_SHOWN=any
shoot_brief_under_xvfb "$root" "$root/build/bin/tidewell" "$run" 30
echo "no display: ran under Xvfb; screenshot of the brief saved to $run/tidewell.png"
