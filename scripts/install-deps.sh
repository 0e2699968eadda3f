#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the run need.
# Idempotent and non-interactive: packages already present are left alone.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6sql6-sqlite qt6-httpserver-dev libqt6httpserver6
  qcoro-qt6-dev libsodium-dev libbenchmark-dev
  qt6-base-private-dev libfontconfig-dev
  xvfb xauth xdotool imagemagick fonts-wqy-microhei fonts-noto-cjk fonts-noto-color-emoji openssl
  dbus at-spi2-core python3-pyatspi python3-dbus python3-gi
  g++-mingw-w64-x86-64 wine wine64
  # the Windows program: its installer, and its test's requests to the stand-in backend (the
  # Windows Qt build installs what it needs itself: scripts/build-windows-qt.sh)
  nsis curl
  clang-14 libclang-rt-14-dev llvm-14 lld clang-format
  # read-aloud: Qt TextToSpeech through speech-dispatcher with espeak-ng; the audio test's own
  # sound server, recorder and meter
  qt6-speech-dev qt6-speech-speechd-plugin speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
  # (Qt TextToSpeech's header includes QtQmlIntegration, which only this package has)
  qt6-declarative-dev
  pulseaudio pulseaudio-utils sox
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
