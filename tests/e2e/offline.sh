#!/usr/bin/env bash
# End to end without a network: the real tidewell, the stand-in backend stopped and started
# again, the latency proxy, driven over the accessibility bus by drive_offline.py under Xvfb.
# Screenshots and logs stay in BUILD_DIR/e2e-offline.
#
#   offline.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1 build=$2
run=$build/e2e-offline
rm -rf "$run"
mkdir -p "$run/home"
source "$src/scripts/lib/dev-backend.sh"

# A fresh device in fresh folders that has seen the tutorial; the window goes to the X server.
export HOME=$run/home XDG_DATA_HOME=$run/home/share XDG_CONFIG_HOME=$run/home/config
unset APPDATA LOCALAPPDATA
export QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_DATA_HOME/Tidewell"
touch "$XDG_DATA_HOME/Tidewell/onboarding_seen"

xvfb-run -a -n "$(xvfb_display_search_start)" -s "-screen 0 1400x900x24" dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  /usr/bin/python3 "$1/tests/e2e/drive_offline.py" "$1" "$2" "$3"
' _ "$src" "$build" "$run" 2> >(grep -v '^dbus-daemon\|SpiRegistry' >&2)

for shot in "$run"/offline.png "$run"/back-online.png; do
  screenshot_not_blank "$shot" || exit 1
done
echo "1 passed, 0 failed: offline start, return of the backend, sign-out and latency driven end to end; see $run"
