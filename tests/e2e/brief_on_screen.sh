#!/usr/bin/env bash
# End to end: the real tidewell executable against the stand-in backend (HTTPS, development
# CA) under Xvfb shows today's brief. Keeps a screenshot as an artefact of the run.
#
#   brief_on_screen.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1 build=$2
run=$build/e2e
rm -rf "$run"
mkdir -p "$run/home"
source "$src/scripts/lib/dev-backend.sh"

# The program's own files go to a fresh data and config folder.
export HOME=$run/home XDG_DATA_HOME=$run/home/share XDG_CONFIG_HOME=$run/home/config
unset APPDATA LOCALAPPDATA
# The window goes to the X server whatever the caller set.
export QT_QPA_PLATFORM=xcb
# A returning user: the welcome tutorial has been seen.
mkdir -p "$XDG_DATA_HOME/Tidewell"
touch "$XDG_DATA_HOME/Tidewell/onboarding_seen"

start_dev_backend "$src" "$build/bin" "$run"
trap 'kill "$backend_pid" 2>/dev/null || true' EXIT

SECOND_START=1 shoot_brief_under_xvfb "$src" "$build/bin/tidewell" "$run" 60

count=$(sed -n "s/^tidewell: today's brief shown (\([0-9]*\) items)$/\1/p" "$run/tidewell.log")
[ "${count:-0}" -ge 8 ] || { echo "expected a brief of at least 8 items, got '${count}'" >&2; exit 1; }
# The screenshot shows a window, not an empty screen.
screenshot_not_blank "$run/tidewell.png" || exit 1
# A second start on the same data folder hands over to the first and ends at once, quietly.
[ "$(cat "$run/second-start.status")" = 0 ] || { echo "second start ended with $(cat "$run/second-start.status")" >&2; exit 1; }
! grep -q "brief shown" "$run/second-start.log" || { echo "the second start showed a brief of its own" >&2; exit 1; }
# The device identity was created in the fresh data folder, never in the user's.
[ -f "$XDG_DATA_HOME/Tidewell/device_identity.json" ] || { echo "no device identity written" >&2; exit 1; }
echo "1 passed, 0 failed: brief of $count items on screen; screenshot $run/tidewell.png"
