#!/usr/bin/env bash
# The Windows program as a Windows user gets it, under Wine and Xvfb: the setup program
# installs it silently, the installed tidewell_windows.exe shows today's brief from the
# stand-in backend over HTTPS (the development CA named by the deployment's extra_ca_file, as on
# Linux), a screenshot is kept, the device identity and an e-mail session (DPAPI-protected)
# survive further starts, the update manifest leads to the installer the backend serves, and
# the uninstaller removes the program but keeps the user's data folder.
#
#   run.sh SOURCE_DIR LINUX_BIN_DIR WINDOWS_BUILD_DIR OUT_DIR
set -euo pipefail
src=$1 linux_bin=$2 build=$3 out=$4

if [ "${5:-}" = --inside ]; then
  # Second stage, inside Xvfb.
  run=$out
  # shellcheck source=/dev/null
  source "$run/env.sh"
  # A failure keeps what shows why: the screen, and what the backend last heard.
  fail() {
    echo "windows_program: FAILED: $*" >&2
    import -window root "$run/failed.png" 2>/dev/null && echo "windows_program: screen at the failure: $run/failed.png" >&2
    echo "windows_program: the backend's last requests:" >&2
    tail -n 15 "$run/backend.log" >&2 2>/dev/null || true
    exit 1
  }
  note() { echo "windows_program: $*"; }
  ms() { date +%s%3N; }

  # wine_gui LOG: starts the installed program, stderr into LOG; sets app_pid.
  start_program() {
    local log=$1
    : >"$log"
    started_at=$(ms)
    (cd "$run" && exec wine "$installed/tidewell_windows.exe" 2>"$log" >/dev/null) &
    app_pid=$!
  }
  wait_for_line() { # LOG TEXT SECONDS
    local deadline=$(($(date +%s) + $3))
    until grep -q "$2" "$1" 2>/dev/null; do
      kill -0 "$app_pid" 2>/dev/null || fail "the program ended early: $(cat "$1")"
      [ "$(date +%s)" -lt "$deadline" ] || fail "no \"$2\" within $3 s: $(cat "$1")"
      sleep 0.1
    done
  }
  close_program() {
    # taskkill without /f asks the window to close (WM_CLOSE), as the close box does.
    wine taskkill /im tidewell_windows.exe >/dev/null 2>&1 || true
    local status=0
    if ! timeout 60 tail --pid="$app_pid" -f /dev/null; then
      import -window root "$run/not-closed.png" || true
      fail "the program did not end after WM_CLOSE (screen: $run/not-closed.png; processes: $(wine tasklist 2>&1 | tr '\n' ' '))"
    fi
    wait "$app_pid" || status=$?
    [ "$status" -eq 0 ] || fail "the program ended with exit code $status"
  }
  device_signins() { grep -c "POST /api/v1/auth/device" "$run/backend.log" || true; }
  # 我的 → 检查更新 (the page's last row but one, reached from the rail with Shift+Tab) → the
  # dialog → Tab to 下载更新 and press it: the address the program hands to rundll32.exe (the
  # capture program stands in for it) is the installer the backend serves.
  the_update_check_offers_the_installer() {
    local window deadline checks record
    window=$(xdotool search --name '^Tidewell$' | head -n 1)
    [ -n "$window" ] || fail "no window named Tidewell"
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    checks=$(grep -c "GET /api/v1/auth/me " "$run/backend.log" || true)
    xdotool key --window "$window" ctrl+3
    deadline=$(($(date +%s) + 30))
    until [ "$(grep -c "GET /api/v1/auth/me " "$run/backend.log" || true)" -gt "$checks" ]; do
      [ "$(date +%s)" -lt "$deadline" ] || fail "the 我的 page did not load its preferences"
      sleep 0.2
    done
    xdotool key --window "$window" shift+Tab shift+Tab
    settled "$run/settings.png"
    xdotool key --window "$window" Return
    deadline=$(($(date +%s) + 30))
    until grep -q "GET /download/windows-version.json 200" "$run/backend.log"; do
      [ "$(date +%s)" -lt "$deadline" ] || fail "检查更新 asked for no manifest"
      sleep 0.2
    done
    # The dialog is up once the middle of the window is no longer what it was.
    deadline=$(($(date +%s) + 30))
    until import -window root "$run/update.png" &&
      [ "$(compare -metric AE -crop 300x150+544+388 "$run/settings.png" "$run/update.png" null: 2>&1 || true)" != 0 ]; do
      [ "$(date +%s)" -lt "$deadline" ] || fail "no update dialog"
      sleep 0.2
    done
    xdotool key --window "$window" Tab space
    deadline=$(($(date +%s) + 30))
    until record=$(ls "$captured"/*.txt 2>/dev/null | head -n 1) && [ -n "$record" ]; do
      [ "$(date +%s)" -lt "$deadline" ] || fail "下载更新 started nothing"
      sleep 0.2
    done
    # The record: the program's path, stdout=0/1, then each argument, hex-encoded.
    mapfile -t arguments < <(tail -n +3 "$record" | python3 -c 'import sys
for line in sys.stdin: print(bytes.fromhex(line.strip()).decode())')
    [ "${arguments[0]}" = "url.dll,FileProtocolHandler" ] && [ "${arguments[1]}" = "$installer_url" ] ||
      fail "下载更新 handed rundll32.exe: ${arguments[*]}"
    note "检查更新 offers $installer_url, and 下载更新 hands it to rundll32.exe (screen: $run/update.png)"
  }

  # settled FILE: a screenshot in FILE once two in a row agree (the window has painted what the
  # last keys asked for).
  settled() {
    local deadline=$(($(date +%s) + 30))
    import -window root "$1"
    until import -window root "$run/next.png" &&
      [ "$(compare -metric AE "$1" "$run/next.png" null: 2>&1 || true)" = 0 ]; do
      [ "$(date +%s)" -lt "$deadline" ] || fail "the window did not settle"
      cp "$run/next.png" "$1"
    done
  }

  # The brightness (0-255) of one point of a new screenshot: the rail below its destinations,
  # or the brief list's scroll bar (inside the view, which the host's window holds).
  brightness_at() {
    import -window root "$run/sample.png"
    convert "$run/sample.png" -crop "1x1+$1+$2" -colorspace Gray -format '%[fx:int(255*u)]' info:
  }
  rail_brightness() { brightness_at 90 650; }
  # 跟随系统 (the default) follows the app theme of Windows live: the setting the host reads
  # for its title bar, and its change notification.
  follow_the_system_theme() {
    local value deadline
    value=$(rail_brightness)
    [ "$value" -gt 200 ] || fail "the light look's rail is not light ($value)"
    wine "$build/bin/tw_announce_theme.exe" dark || fail "tw_announce_theme failed"
    deadline=$(($(date +%s) + 20))
    until [ "$(rail_brightness)" -lt 80 ]; do
      [ "$(date +%s)" -lt "$deadline" ] || fail "the look did not turn dark when Windows did"
      sleep 0.2
    done
    # All of it: the scroll bar too, which only a change told to the whole view reaches.
    [ "$(brightness_at 1326 500)" -lt 80 ] || fail "the list's scroll bar kept the light look"
    cp "$run/sample.png" "$run/tidewell-dark.png"
    wine "$build/bin/tw_announce_theme.exe" light || fail "tw_announce_theme failed"
    deadline=$(($(date +%s) + 20))
    until [ "$(rail_brightness)" -gt 200 ]; do
      [ "$(date +%s)" -lt "$deadline" ] || fail "the look did not turn light again"
      sleep 0.2
    done
    note "the look followed Windows' app theme to dark and back (screen: $run/tidewell-dark.png)"
  }

  note "Wine prefix"
  wineboot --init >/dev/null 2>&1
  wineserver -w
  # Windows has its own CJK fonts (Microsoft YaHei); a fresh Wine prefix has none.
  cp /usr/share/fonts/truetype/wqy/wqy-microhei.ttc "$WINEPREFIX/drive_c/windows/Fonts/"

  note "install (silent)"
  wine "$setup" /S
  wineserver -w
  installed_unix=$WINEPREFIX/drive_c/users/$USER/AppData/Local/Programs/Tidewell
  [ -f "$installed_unix/tidewell_windows.exe" ] || fail "the setup program installed no tidewell_windows.exe in $installed_unix"
  [ -f "$installed_unix/data/app.so" ] || fail "no data\\app.so installed"
  [ -f "$WINEPREFIX/drive_c/users/$USER/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tidewell.lnk" ] ||
    fail "no Start-menu entry"
  installed=$(winepath -w "$installed_unix")
  # What the program starts to open a web address: the capture program in its place.
  cp "$build/bin/tw_capture_launch.exe" "$WINEPREFIX/drive_c/windows/system32/rundll32.exe"
  captured=$run/captured
  mkdir -p "$captured"
  TIDEWELL_CAPTURE_DIR=$(winepath -w "$captured")
  export TIDEWELL_CAPTURE_DIR WINEDLLOVERRIDES="$WINEDLLOVERRIDES;rundll32.exe=n"
  data_unix=$WINEPREFIX/drive_c/users/$USER/AppData/Roaming/Tidewell

  note "first start"
  start_program "$run/first.log"
  wait_for_line "$run/first.log" "today's brief shown" 90
  brief_at=$(ms)
  # The brief's first paint has gone to the screen by the time the line is written; the
  # window system takes a moment more to show it.
  sleep 1
  import -window root "$run/tidewell.png"
  close_program
  note "brief shown $((brief_at - started_at)) ms after the start (first start, new Wine prefix)"
  [ -f "$data_unix/device_identity.json" ] || fail "no device identity in %APPDATA%\\Tidewell"
  identity=$(sha256sum <"$data_unix/device_identity.json")
  [ "$(device_signins)" -ge 1 ] || fail "the first start did not sign in as the device"

  # The screenshot: not blank, and the brief's text area (right of the rail) is full of text.
  colours=$(convert "$run/tidewell.png" -format %k info:)
  [ "$colours" -gt 50 ] || fail "the screenshot has $colours colours: blank"
  text=$(convert "$run/tidewell.png" -crop 900x400+260+180 +repage -colorspace Gray -threshold 60% -negate \
    -format '%[fx:int(mean*10000)]' info:)
  [ "$text" -gt 150 ] || fail "the brief's text area is empty (dark pixels: $text/10000)"
  note "screenshot $run/tidewell.png: $colours colours, text covers $text/10000 of the list area"

  note "second start: the same device identity"
  start_program "$run/second.log"
  wait_for_line "$run/second.log" "today's brief shown" 60
  note "brief shown $(($(ms) - started_at)) ms after the start (second start)"
  sleep 1
  # Without the tutorial, cropped to the window: the picture the README shows.
  import -window root -trim +repage "$run/tidewell-returning.png"
  close_program
  [ "$(sha256sum <"$data_unix/device_identity.json")" = "$identity" ] || fail "the device identity changed"

  note "an e-mail account, signed in the program's way (DPAPI-protected session)"
  # The tool is no part of the installation: it finds Qt in the build's Qt prefix.
  WINEPATH=$(winepath -w "$TIDEWELL_WINDOWS_QT/bin") wine "$build/bin/tw_sign_in.exe" \
    "windows.user@example.com" "WindowsPass1" || fail "tw_sign_in failed"
  grep -q '"token_cipher"' "$data_unix/auth_session.json" || fail "the session file holds no protected token"
  if grep -q '"token"' "$data_unix/auth_session.json"; then fail "the session file holds a plain token"; fi
  before=$(device_signins)
  for start in third fourth; do
    start_program "$run/$start.log"
    wait_for_line "$run/$start.log" "today's brief shown" 60
    if [ "$start" = third ]; then
      follow_the_system_theme
      the_update_check_offers_the_installer
    fi
    close_program
  done
  [ "$(device_signins)" = "$before" ] || fail "a start after the sign-in fell back to the device account"
  [ "$(grep -c "GET /api/v1/auth/me " "$run/backend.log")" -ge 2 ] || fail "the stored session was not checked at start"
  [ "$(sha256sum <"$data_unix/device_identity.json")" = "$identity" ] || fail "the device identity changed"

  note "uninstall (silent)"
  wine "$installed\\uninstall.exe" /S
  wineserver -w
  # The uninstaller runs from a copy of itself and returns first.
  for _ in $(seq 1 100); do [ -e "$installed_unix/tidewell_windows.exe" ] || break; sleep 0.1; done
  [ ! -e "$installed_unix" ] || fail "program files left after uninstalling: $(find "$installed_unix" | head)"
  [ -f "$data_unix/device_identity.json" ] && [ -f "$data_unix/auth_session.json" ] ||
    fail "uninstalling removed the user's data folder"
  wineserver -k || true
  note "passed"
  exit 0
fi

for tool in wine wineboot winepath xvfb-run convert import openssl curl; do
  command -v "$tool" >/dev/null || { echo "windows_program: $tool is missing; run scripts/install-deps.sh" >&2; exit 1; }
done
version=$(sed -n 's/^set(TIDEWELL_VERSION \(.*\))$/\1/p' "$src/cmake/TidewellVersion.cmake")
setup=$build/Tidewell-$version-setup.exe
[ -f "$setup" ] || { echo "windows_program: $setup is missing; run scripts/package-windows.sh" >&2; exit 1; }
[ -d "${TIDEWELL_WINDOWS_QT:-}/bin" ] || { echo "windows_program: TIDEWELL_WINDOWS_QT names no Qt prefix" >&2; exit 1; }
[ -x "$linux_bin/tidewell-backend" ] || { echo "windows_program: $linux_bin/tidewell-backend is missing (the Linux build)" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out/home" "$out/tmp"
run=$(cd "$out" && pwd)
# shellcheck source=/dev/null
source "$src/scripts/lib/dev-backend.sh"
backend_pid=
cleanup() {
  WINEPREFIX="$run/prefix" wineserver -k >/dev/null 2>&1 || true
  [ -z "$backend_pid" ] || kill "$backend_pid" 2>/dev/null || true
}
trap cleanup EXIT

# The backend offers a newer build: this installer, under the name a newer one would have.
newer=$(echo "$version" | awk -F. -v OFS=. '{ $NF = $NF + 1; print }')
offered=$run/Tidewell-$newer-setup.exe
cp "$setup" "$offered"
start_dev_backend "$src" "$linux_bin" "$run" --access-log --windows-installer "$offered"

# The update manifest names the installer, and the address serves exactly its bytes (the
# program's own check of the manifest runs under Wine in tst_update_checker).
manifest=$(curl -sf --cacert "$run/certs/ca.pem" "$origin/download/windows-version.json")
url=$(printf '%s' "$manifest" | python3 -c 'import json,sys; m=json.load(sys.stdin); print(m["version"], m["url"])')
[ "$url" = "$newer $origin/download/Tidewell-$newer-setup.exe" ] || { echo "windows_program: FAILED: manifest $manifest" >&2; exit 1; }
curl -sf --cacert "$run/certs/ca.pem" -o "$run/downloaded.exe" "$origin/download/Tidewell-$newer-setup.exe"
cmp -s "$run/downloaded.exe" "$setup" || { echo "windows_program: FAILED: the download is not the installer" >&2; exit 1; }
echo "windows_program: the manifest offers $newer at $origin/download/Tidewell-$newer-setup.exe, which serves the installer"

export WINEPREFIX=$run/prefix HOME=$run/home TMPDIR=$run/tmp USER=${USER:-$(id -un)} WINEDEBUG=-all \
  WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe,winebrowser.exe=d" LANG=C.UTF-8 LC_ALL=C.UTF-8
# The program reads the deployment (origin and the development CA) from this Windows path.
{
  echo "export WINEPREFIX='$WINEPREFIX' HOME='$HOME' TMPDIR='$TMPDIR' USER='$USER' WINEDEBUG='$WINEDEBUG'"
  echo "export WINEDLLOVERRIDES='$WINEDLLOVERRIDES' LANG=C.UTF-8 LC_ALL=C.UTF-8"
  echo "export TIDEWELL_DEPLOYMENT='Z:${TIDEWELL_DEPLOYMENT//\//\\}' TIDEWELL_ANNOUNCE_BRIEF_SHOWN=1"
  echo "setup='$setup' build='$build' TIDEWELL_WINDOWS_QT='$TIDEWELL_WINDOWS_QT'"
  echo "installer_url='$origin/download/Tidewell-$newer-setup.exe'"
} >"$run/env.sh"
xvfb-run -n "$(xvfb_display_search_start)" -a -s "-screen 0 1600x1000x24 -nolisten tcp" \
  "$0" "$src" "$linux_bin" "$build" "$run" --inside
