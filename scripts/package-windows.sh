#!/usr/bin/env bash
# Packages the Windows program (after building it with scripts/build-windows.sh):
#   build-windows/Tidewell-<version>-setup.exe      NSIS installer, per user, no administrator
#   build-windows/Tidewell-<version>-windows-x64.zip the same files for those without installer
# from the files staged in build-windows/stage/Tidewell: tidewell_windows.exe,
# tidewell_engine.dll, data\app.so, and the Qt and C++ runtime files the Qt prefix lists.
#
#   scripts/package-windows.sh [--no-build] [--deployment FILE]
#
# --deployment FILE puts a deployment.json into data\ (without one the program says that its
# settings are missing; tests name theirs with TIDEWELL_DEPLOYMENT instead).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build_first=yes
deployment=
while [ $# -gt 0 ]; do
  case $1 in
    --no-build) build_first=no ;;
    --deployment) deployment=$2; shift ;;
    *) echo "usage: $0 [--no-build] [--deployment FILE]" >&2; exit 2 ;;
  esac
  shift
done
for tool in makensis x86_64-w64-mingw32-strip python3; do
  command -v "$tool" >/dev/null || { echo "package-windows: $tool is missing; run scripts/install-deps.sh" >&2; exit 1; }
done

[ $build_first = no ] || scripts/build-windows.sh --target tidewell_windows app
eval "$(scripts/build-windows-qt.sh --print-prefixes)"
version=$(sed -n 's/^set(TIDEWELL_VERSION \(.*\))$/\1/p' cmake/TidewellVersion.cmake)
build_number=$(sed -n 's/^set(TIDEWELL_BUILD_NUMBER \(.*\))$/\1/p' cmake/TidewellVersion.cmake)
[ -n "$version" ] && [ -n "$build_number" ] || { echo "package-windows: no version in cmake/TidewellVersion.cmake" >&2; exit 1; }

build=$root/build-windows
bin=$build/bin
stage=$build/stage/Tidewell
rm -rf "$build/stage"
mkdir -p "$stage/data"
install -m 755 "$bin/tidewell_windows.exe" "$bin/tidewell_engine.dll" "$stage/"
install -m 755 "$bin/data/app.so" "$stage/data/"
x86_64-w64-mingw32-strip --strip-unneeded "$stage/tidewell_windows.exe" "$stage/tidewell_engine.dll" "$stage/data/app.so"
while IFS=$'\t' read -r source destination; do
  case $source in '' | \#*) continue ;; esac
  mkdir -p "$stage/$(dirname "$destination")"
  install -m 644 "$source" "$stage/$destination"
done <"$QT_PREFIX/share/tidewell/runtime-files.txt"
[ -z "$deployment" ] || install -m 644 "$deployment" "$stage/data/deployment.json"

# The installer's file lists: each folder's files under SetOutPath, and on uninstall the same
# files and then their folders, deepest first.
lists=$build/stage/nsis
mkdir -p "$lists"
(
  cd "$stage"
  find . -type d | sort | while read -r dir; do
    rel=${dir#./}
    target='$INSTDIR'
    [ "$rel" = . ] || target="\$INSTDIR\\${rel//\//\\}"
    echo "SetOutPath \"$target\""
    find "$dir" -maxdepth 1 -type f | sort | while read -r file; do
      echo "File \"$stage/${file#./}\""
    done
  done
) >"$lists/files.nsh"
(
  cd "$stage"
  find . -type f | sort | while read -r file; do
    rel=${file#./}
    echo "Delete \"\$INSTDIR\\${rel//\//\\}\""
  done
  find . -mindepth 1 -type d | sort -r | while read -r dir; do
    rel=${dir#./}
    echo "RMDir \"\$INSTDIR\\${rel//\//\\}\""
  done
) >"$lists/unfiles.nsh"

setup=$build/Tidewell-$version-setup.exe
zip=$build/Tidewell-$version-windows-x64.zip
makensis -V2 -DVERSION="$version" -DBUILD="$build_number" -DFILES="$lists/files.nsh" \
  -DUNFILES="$lists/unfiles.nsh" -DICON="$root/src/host/win32/app_icon.ico" -DOUTFILE="$setup" \
  scripts/windows/tidewell.nsi
rm -f "$zip"
(cd "$build/stage" && python3 -m zipfile -c "$zip" Tidewell)

size() { du -k "$1" | cut -f1; }
echo "package-windows: $setup ($(size "$setup") KiB)"
echo "package-windows: $zip ($(size "$zip") KiB); installed size $(du -sk "$stage" | cut -f1) KiB"
