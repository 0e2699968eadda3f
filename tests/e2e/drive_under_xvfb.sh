#!/usr/bin/env bash
# End to end: the real tidewell executable against the stand-in backend under Xvfb, driven
# over the accessibility bus by a Python driver (tests/e2e/drive_*.py) as a screen-reader user
# would. The driver's screenshots are kept in BUILD_DIR/e2e-NAME and must not be blank.
#
#   drive_under_xvfb.sh SOURCE_DIR BUILD_DIR NAME DRIVER [DRIVER_ARGUMENTS...]
#
# The environment may set:
#   E2E_RUNS=N           start the program N times in turn on the same data folder (default 1);
#                        the driver is told which start it is in E2E_RUN
#   E2E_FIRST_START=1    leave the welcome tutorial to appear (else it is marked seen before)
#   E2E_BACKEND_ARGS     further options of the stand-in backend (e.g. --manifest-version 0.8.0;
#                        a driver that posts to /__faults needs --fault-injection here)
#   E2E_SESSION_SERVICE  a Python service of tests/e2e started on the test's session bus before
#                        the program, for the whole run (e.g. test_portal.py, a desktop portal);
#                        it writes RUN_DIR/session-service.ready when it is there
set -euo pipefail
src=$1 build=$2 name=$3 driver=$4
shift 4
run=$build/e2e-$name
rm -rf "$run"
mkdir -p "$run/home"
source "$src/scripts/lib/dev-backend.sh"

# A fresh device in fresh folders; the window goes to the X server whatever the caller set.
export HOME=$run/home XDG_DATA_HOME=$run/home/share XDG_CONFIG_HOME=$run/home/config
unset APPDATA LOCALAPPDATA
export QT_QPA_PLATFORM=xcb

# shellcheck disable=SC2086 # options, split on purpose
start_dev_backend "$src" "$build/bin" "$run" ${E2E_BACKEND_ARGS:-}
if [ "${E2E_FIRST_START:-0}" != 1 ]; then
  mkdir -p "$XDG_DATA_HOME/Tidewell"
  touch "$XDG_DATA_HOME/Tidewell/onboarding_seen"
fi
trap 'kill "$backend_pid" 2>/dev/null || true' EXIT

xvfb-run -a -n "$(xvfb_display_search_start)" -s "-screen 0 1400x900x24" dbus-run-session -- bash -c '
  source "$1/scripts/lib/dev-backend.sh"
  program=$2 run=$3 driver=$4 runs=$5
  if [ -n "${E2E_SESSION_SERVICE:-}" ]; then
    /usr/bin/python3 "$1/tests/e2e/$E2E_SESSION_SERVICE" "$run" &
    trap "kill $! 2>/dev/null || true" EXIT
    for _ in $(seq 1 100); do [ -e "$run/session-service.ready" ] && break; sleep 0.1; done
    [ -e "$run/session-service.ready" ] || { echo "$E2E_SESSION_SERVICE did not start" >&2; exit 1; }
  fi
  shift 5
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  for start in $(seq 1 "$runs"); do
    : >"$run/tidewell.log"
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 TIDEWELL_ANNOUNCE_BRIEF_SHOWN=1 "$program" 2>"$run/tidewell.log" &
    app=$!
    status=0
    wait_for_brief "$run/tidewell.log" "$app" 60 && E2E_RUN=$start /usr/bin/python3 "$driver" "$run" "$@" || status=1
    kill "$app" 2>/dev/null; wait "$app" 2>/dev/null
    [ "$status" = 0 ] || exit 1
  done
' _ "$src" "$build/bin/tidewell" "$run" "$src/tests/e2e/$driver" "${E2E_RUNS:-1}" "$@" 2> >(grep -v '^dbus-daemon\|SpiRegistry' >&2)

shots=("$run"/*.png)
[ -e "${shots[0]}" ] || { echo "no screenshots in $run" >&2; exit 1; }
for shot in "${shots[@]}"; do
  screenshot_not_blank "$shot" || exit 1
done
echo "1 passed, 0 failed: $name driven end to end; screenshots in $run"
