#!/usr/bin/env bash
# End to end: the real tidewell executable against the stand-in backend under Xvfb, driven over
# the accessibility bus: a past day through the history and back to today, then a search of
# the archive with one more page. Keeps screenshots of both dialogs.
#
#   archive_dialogs.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1 build=$2
run=$build/e2e-archive
rm -rf "$run"
mkdir -p "$run/home"
source "$src/scripts/lib/dev-backend.sh"

export HOME=$run/home XDG_DATA_HOME=$run/home/share XDG_CONFIG_HOME=$run/home/config
unset APPDATA LOCALAPPDATA
export QT_QPA_PLATFORM=xcb

start_dev_backend "$src" "$build/bin" "$run"
trap 'kill "$backend_pid" 2>/dev/null || true' EXIT

# Two words that stand in more than one page of the sample archive.
query="的 年"

xvfb-run -a -s "-screen 0 1400x900x24" dbus-run-session -- bash -c '
  source "$1/scripts/lib/dev-backend.sh"
  program=$2 run=$3 driver=$4 query=$5
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 TIDEWELL_ANNOUNCE_BRIEF_SHOWN=1 "$program" 2>"$run/tidewell.log" &
  app=$!
  status=0
  wait_for_brief "$run/tidewell.log" "$app" 60 && /usr/bin/python3 "$driver" "$run" "$query" || status=1
  kill "$app" 2>/dev/null; wait "$app" 2>/dev/null
  exit $status
' _ "$src" "$build/bin/tidewell" "$run" "$src/tests/e2e/drive_archive.py" "$query"

for shot in history cloud_search; do
  spread=$(convert "$run/$shot.png" -colorspace Gray -format '%[fx:standard_deviation]' info:)
  awk -v s="$spread" 'BEGIN { exit !(s > 0.02) }' || { echo "$shot.png looks blank ($spread)" >&2; exit 1; }
done
echo "1 passed, 0 failed: history and cloud search driven end to end; screenshots in $run"
