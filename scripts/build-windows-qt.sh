#!/usr/bin/env bash
# Builds the Qt for the Windows program: Debian's own qt6-base source, of exactly the version
# installed for the Linux build, cross-compiled with mingw-w64 into a cache folder as shared
# libraries (DLLs), plus QCoro (Core, Network and its QtTest helpers) as static libraries into
# a sibling prefix, and, when the archive serves its source, Qt TextToSpeech with its SAPI
# engine. Nothing of Qt or QCoro is kept in the repository: the sources come through apt.
#
#   scripts/build-windows-qt.sh                         build what is missing (~3 min with 8 jobs,
#                                                       ~11 min on 2 cores); TIDEWELL_QT_JOBS=N
#                                                       limits the compile jobs (default: all cores)
#   scripts/build-windows-qt.sh --print-prefixes        print QT_PREFIX=... and QCORO_PREFIX=...
#   scripts/build-windows-qt.sh --print-runtime-files   print the files to deploy (see below)
#
# Why shared: two binaries of the program use Qt, the UI engine DLL (it creates the
# QApplication and the view for the Win32 host) and the application module data\app.so (also a
# DLL). They must share one Qt: one QApplication, one event loop, one set of meta-objects. A
# static Qt linked into each would be two. Qt's DLLs also meet the LGPL-3 without object files
# for relinking. The C++ runtime is shared as well: Qt, the program and its DLLs are linked
# with cmake/mingw-w64-shared.cmake (no -static) and load one libstdc++-6.dll,
# libgcc_s_seh-1.dll and libwinpthread-1.dll; a runtime inside each DLL would break exceptions
# and std::exception_ptr that cross a DLL boundary. cmake/mingw-w64.cmake itself keeps -static
# for the Qt-free programs of the Windows lane.
# QCoro is static: only the application module links it, so it exists once in the process.
#
# Steps (each named in the progress lines; a failure names its step):
#   1. deb-src entries derived from the machine's own deb entries (only the running release and
#      its -updates/-security suites, plus the next release's suite on the same archive, where
#      QCoro 0.12 lives), written to /etc/apt/sources.list.d/tidewell-deb-src.sources;
#      apt-get update only when that file changed or a needed source is unknown.
#   2. apt-get source --download-only into the cache, every file checked against the SHA256
#      that apt-get source --print-uris names (the archive does not serve QCoro's .dsc: a missing
#      .dsc is tolerated when the tarballs verify). qt6-base is unpacked with dpkg-source, which
#      applies Debian's patches (CVE fixes among them); the tree must say Qt's upstream version.
#      Two small fixes of our own follow, in the networklistmanager plugin (qt_source_fixes).
#   3. qtbase: CMake + Ninja, Release, shared, installed stripped; host tools (moc, rcc, uic)
#      are Debian's qt6-base-dev-tools (QT_HOST_PATH=/usr). Stripped copies of the compiler's
#      three runtime DLLs go into the prefix's bin beside Qt's.
#   4. QCoro: static, against that Qt.
#   5. Optional: Qt TextToSpeech (Debian's qt6-speech of the same Qt version, SAPI engine only),
#      into the Qt prefix. When the archive does not serve its source, or the SAPI engine does
#      not configure or compile with mingw-w64, the step records why and is skipped (the
#      program then goes without read-aloud on Windows).
#   6. The runtime files: $QT_PREFIX/share/tidewell/qt.conf and runtime-files.txt.
#
# The prefixes are keyed by the versions and the options: a short hash of the configure options,
# our source fixes, the toolchain files, the layout of the prefix, the compiler's and Qt's Debian
# versions, e.g. ~/.cache/tidewell/qt-6.4.2-mingw-shared-<hash> ($XDG_CACHE_HOME is honoured).
# Each prefix gets a stamp file written last; with all stamps present the script says that there
# is nothing to do and exits within a second. Logs of every step, and ninja's logs of each
# compile's start and end: $cache/logs. Build trees are removed after a successful install.
#
# Consumer side, a CMake project built on this Qt:
#   -DCMAKE_TOOLCHAIN_FILE=$QT_PREFIX/lib/cmake/Qt6/qt.toolchain.cmake  (chains the copy of
#       cmake/mingw-w64-shared.cmake kept in the prefix, sets QT_HOST_PATH=/usr, finds Qt)
#   -DCMAKE_PREFIX_PATH=$QCORO_PREFIX
# Deployment: every line of $QT_PREFIX/share/tidewell/runtime-files.txt (or of
# --print-runtime-files) is "SOURCE<tab>DESTINATION", the destination relative to the folder of
# the program's .exe: Qt's DLLs and the compiler's runtime beside it, the plugins (windows
# platform, windowsvista style, Schannel TLS, networklistmanager) under plugins/, and a qt.conf
# that tells Qt so. To run under Wine without deploying: WINEPATH=$QT_PREFIX/bin and
# QT_PLUGIN_PATH=$QT_PREFIX/plugins.
# shellcheck source-path=SCRIPTDIR
set -Eeuo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/tidewell
toolchain=$root/cmake/mingw-w64-shared.cmake
toolchain_base=$root/cmake/mingw-w64.cmake
qcoro_upstream=0.12.0
sources_file=/etc/apt/sources.list.d/tidewell-deb-src.sources
host_cmake_dir=/usr/lib/x86_64-linux-gnu/cmake
# Parallel compile jobs (a shared machine may want fewer than all cores).
jobs=${TIDEWELL_QT_JOBS:-$(nproc)}

# qtbase configure options. What is off, and why:
#   sql, xml, dbus, printsupport: modules the program does not use on Windows (settings and
#     caches are files; SQL is only in the stand-in backend's tests, on Linux; no D-Bus on
#     Windows; no printing).
#   opengl, vulkan: the widgets paint with the raster engine; no GL or Vulkan code.
#   tabletevent: Debian's source drops the bundled wintab library it would need.
#   direct2d1_1: the Direct2D 1.1 platform plugin is not needed. direct2d itself stays on: the
#     windows platform plugin's DirectWrite font database is only compiled with it.
#   jpeg, gif: no image decoders beyond PNG, ICO, BMP and the X bitmaps are needed.
#   freetype: Windows renders fonts through GDI/DirectWrite; the FreeType engine is an extra.
#   openssl: TLS goes through Schannel, Windows' own; dtls needs OpenSSL.
#   zstd, brotli, icu, glib, gssapi, libproxy, pkg-config: no such mingw libraries here; said
#     explicitly so that nothing from the Linux host is picked up.
#   system-*: Qt's bundled zlib, PCRE2, double-conversion, HarfBuzz, libpng, md4c and BLAKE2
#     are compiled in instead of host libraries.
#   androiddeployqt: Debian's cross.patch would turn it on for every cross build.
# TEST_networklistmanager=ON: Qt's compile test for the plugin includes only netlistmgr.h, which
#   in mingw-w64 does not bring IConnectionPoint (ocidl.h); the plugin's own sources include
#   objbase.h and comdef.h first and compile, so the test's answer is given instead of patching.
#   examples, tests, benchmarks: not built.
# On: Core, Gui, Widgets, Network (Schannel), Concurrent, Test; the windows platform plugin,
# the networklistmanager network-information plugin, QLocalServer (single instance).
# Our own fixes to the Qt source, applied after Debian's patches (see "qtbase source" below).
qt_source_fixes="nlm-mingw-constants nlm-enum-release"
# What the script puts into the prefix besides Qt's install (the compiler's runtime DLLs, the
# toolchain copies): raised when that changes, so that an older prefix is not taken as complete.
prefix_layout=2
qt_options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=ON
  -DQT_HOST_PATH=/usr
  "-DQT_HOST_PATH_CMAKE_DIR=$host_cmake_dir"
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_gui=ON -DFEATURE_widgets=ON -DFEATURE_network=ON -DFEATURE_concurrent=ON -DFEATURE_testlib=ON
  -DFEATURE_sql=OFF -DFEATURE_xml=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
  -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF
  -DFEATURE_tabletevent=OFF
  -DFEATURE_direct2d=ON -DFEATURE_direct2d1_1=OFF -DFEATURE_directwrite=ON
  -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_freetype=OFF
  -DFEATURE_ssl=ON -DFEATURE_schannel=ON -DFEATURE_openssl=OFF -DFEATURE_dtls=OFF
  -DFEATURE_localserver=ON -DFEATURE_networklistmanager=ON -DTEST_networklistmanager=ON
  -DFEATURE_zstd=OFF -DFEATURE_brotli=OFF -DFEATURE_icu=OFF -DFEATURE_glib=OFF
  -DFEATURE_gssapi=OFF -DFEATURE_libproxy=OFF -DFEATURE_pkg_config=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_png=OFF -DFEATURE_system_textmarkdownreader=OFF
  -DFEATURE_system_libb2=OFF
  -DFEATURE_androiddeployqt=OFF
)
# QCoro: Core, Network and the QtTest helpers; no QML, Quick, DBus, WebSockets, tests, examples.
qcoro_options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=OFF
  -DUSE_QT_VERSION=6
  -DBUILD_TESTING=OFF -DQCORO_BUILD_TESTING=OFF -DQCORO_BUILD_EXAMPLES=OFF
  -DQCORO_WITH_QTNETWORK=ON -DQCORO_WITH_QTTEST=ON
  -DQCORO_WITH_QML=OFF -DQCORO_WITH_QTQUICK=OFF -DQCORO_WITH_QTDBUS=OFF -DQCORO_WITH_QTWEBSOCKETS=OFF
)
# Qt TextToSpeech: the SAPI engine only.
speech_options=(
  -DCMAKE_BUILD_TYPE=Release
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
  -DFEATURE_flite=OFF -DFEATURE_flite_alsa=OFF -DFEATURE_speechd=OFF
)

# --- keys and prefixes -------------------------------------------------------------------

installed_version() { dpkg-query -W -f='${Version}' "$1" 2>/dev/null || true; }

compute_prefixes() {
  qt_src_package=$(dpkg-query -W -f='${source:Package}' qt6-base-dev 2>/dev/null || true)
  qt_src_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev 2>/dev/null || true)
  qt_upstream=${qt_src_version#*:}
  qt_upstream=${qt_upstream%-*}
  qt_upstream=${qt_upstream%%+*}
  local key
  key=$(
    printf '%s\n' "qt6-base $qt_src_version" "fixes $qt_source_fixes" "layout $prefix_layout" \
      "mingw $(installed_version g++-mingw-w64-x86-64-posix) $(installed_version mingw-w64-x86-64-dev)" \
      "${qt_options[@]}"
    cat "$toolchain" "$toolchain_base"
  )
  qt_key=$(printf '%s' "$key" | sha256sum | cut -c1-10)
  QT_PREFIX=$cache/qt-$qt_upstream-mingw-shared-$qt_key
  local qcoro_key
  qcoro_key=$(printf '%s\n' "$qt_key" "qcoro $qcoro_upstream" "${qcoro_options[@]}" | sha256sum | cut -c1-10)
  QCORO_PREFIX=$cache/qcoro-$qcoro_upstream-static-qt-$qt_upstream-mingw-shared-$qcoro_key
}

qt_stamp() { echo "$QT_PREFIX/.tidewell-qtbase-complete"; }
speech_stamp() { echo "$QT_PREFIX/.tidewell-qtspeech-step"; }
qcoro_stamp() { echo "$QCORO_PREFIX/.tidewell-qcoro-complete"; }
all_stamp() { echo "$QCORO_PREFIX/.tidewell-complete"; }
runtime_list() { echo "$QT_PREFIX/share/tidewell/runtime-files.txt"; }

# runtime_files: what a program built on these prefixes needs beside it at run time, one
# "SOURCE<tab>DESTINATION" line each, DESTINATION relative to the program's folder. The Qt
# DLLs and the compiler's C++ runtime (stripped copies in the prefix's bin) go beside the
# program, the plugins under plugins/. Qt also finds them there when it takes the folder of
# Qt6Core.dll for its prefix; the qt.conf beside the program says so outright, so that the layout
# does not rest on that guess. Qt6Test.dll is for test programs only.
runtime_files() {
  local f
  local files=(bin/libstdc++-6.dll bin/libgcc_s_seh-1.dll bin/libwinpthread-1.dll
    bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll bin/Qt6Network.dll bin/Qt6Concurrent.dll
    plugins/platforms/qwindows.dll plugins/styles/qwindowsvistastyle.dll
    plugins/tls/qschannelbackend.dll plugins/networkinformation/qnetworklistmanager.dll)
  if [ -f "$QT_PREFIX/plugins/texttospeech/qtexttospeech_sapi.dll" ]; then
    files+=(bin/Qt6TextToSpeech.dll plugins/texttospeech/qtexttospeech_sapi.dll)
  fi
  for f in "${files[@]}" share/tidewell/qt.conf; do
    [ -f "$QT_PREFIX/$f" ] || { echo "build-windows-qt: $QT_PREFIX/$f is missing" >&2; return 1; }
    case $f in
      plugins/*) printf '%s\t%s\n' "$QT_PREFIX/$f" "$f" ;;
      *) printf '%s\t%s\n' "$QT_PREFIX/$f" "$(basename "$f")" ;;
    esac
  done
}

# write_runtime_files: qt.conf and the list of runtime files in the Qt prefix, rewritten only
# when they would change.
write_runtime_files() {
  local dir=$QT_PREFIX/share/tidewell list
  mkdir -p "$dir"
  printf '[Paths]\nPrefix = .\nPlugins = plugins\n' >"$dir/qt.conf.new"
  if cmp -s "$dir/qt.conf.new" "$dir/qt.conf"; then
    rm "$dir/qt.conf.new"
  else
    mv "$dir/qt.conf.new" "$dir/qt.conf"
  fi
  list=$(
    echo "# Files a program built on $QT_PREFIX needs at run time:"
    echo "# SOURCE<tab>DESTINATION relative to the program's folder (scripts/build-windows-qt.sh)."
    runtime_files
  )
  if [ "$list" != "$(cat "$(runtime_list)" 2>/dev/null)" ]; then
    printf '%s\n' "$list" >"$(runtime_list).new"
    mv "$(runtime_list).new" "$(runtime_list)"
  fi
}

compute_prefixes

case ${1:-} in
  --print-prefixes)
    if [ -z "$qt_src_version" ] || [ -z "$(installed_version g++-mingw-w64-x86-64-posix)" ]; then
      echo "build-windows-qt: qt6-base-dev and g++-mingw-w64-x86-64 must be installed first (scripts/install-deps.sh)" >&2
      exit 1
    fi
    echo "QT_PREFIX=$QT_PREFIX"
    echo "QCORO_PREFIX=$QCORO_PREFIX"
    exit 0
    ;;
  --print-runtime-files)
    [ -f "$(all_stamp)" ] || { echo "build-windows-qt: $QT_PREFIX is not built yet" >&2; exit 1; }
    runtime_files
    exit
    ;;
  "") ;;
  *)
    echo "usage: $0 [--print-prefixes | --print-runtime-files]" >&2
    exit 2
    ;;
esac

if [ -n "$qt_src_version" ] && [ -f "$(qt_stamp)" ] && [ -f "$(all_stamp)" ]; then
  write_runtime_files
  echo "build-windows-qt: nothing to do, reusing the cache: Qt $qt_upstream in $QT_PREFIX, QCoro $qcoro_upstream in $QCORO_PREFIX ($(cat "$(speech_stamp)" 2>/dev/null || echo 'TextToSpeech step not run'))"
  exit 0
fi

# --- the long way ------------------------------------------------------------------------

current_step=start
started=$(date +%s)
on_error() {
  local status=$?
  # Only the main shell reports (the trap is inherited by subshells).
  if [ "$BASHPID" = "$$" ]; then
    echo "build-windows-qt: FAILED in step '$current_step' (exit $status); logs in $cache/logs" >&2
    echo "build-windows-qt: a new run goes on with qtbase's build tree in $cache/work; remove that folder to start afresh" >&2
  fi
}
trap on_error ERR

step() {
  current_step=$1
  echo "[$(date +%H:%M:%S)] == $1"
}
note() { echo "[$(date +%H:%M:%S)]    $*"; }
elapsed() { local s=$(($(date +%s) - $1)); printf '%dm%02ds' $((s / 60)) $((s % 60)); }

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
mkdir -p "$cache/logs" "$cache/downloads" "$cache/work"
# shellcheck source=lib/logged-build.sh
source "$root/scripts/lib/logged-build.sh"
# shellcheck source=lib/debian-source.sh
source "$root/scripts/lib/debian-source.sh"

# --- step 1: build needs and source entries ---------------------------------------------

step "build needs"
needs=(dpkg-dev xz-utils cmake ninja-build g++-mingw-w64-x86-64 qt6-base-dev qt6-base-dev-tools)
missing=()
for p in "${needs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep "install ok installed" >/dev/null || missing+=("$p")
done
if ((${#missing[@]})); then
  note "installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
  compute_prefixes
fi
[ -n "$qt_src_version" ] || { echo "build-windows-qt: cannot tell the installed qt6-base-dev version" >&2; false; }
note "Qt: $qt_src_package $qt_src_version -> $QT_PREFIX"
note "QCoro: $qcoro_upstream -> $QCORO_PREFIX"

step "deb-src entries"
# shellcheck disable=SC1091
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
case $codename in
  bullseye) next_suite=bookworm ;;
  bookworm) next_suite=trixie ;;
  *) next_suite= ;; # QCoro 0.12 is in the running release itself from trixie on
esac
[ -n "$codename" ] || { echo "build-windows-qt: /etc/os-release names no VERSION_CODENAME" >&2; false; }

wanted_file=$(mktemp)
trap 'rm -f "$wanted_file"' EXIT
{
  echo "# Written by scripts/build-windows-qt.sh: source entries derived from this machine's"
  echo "# deb entries, for building the Windows Qt from Debian's source packages."
  echo
  derive_sources
} >"$wanted_file"
grep -q '^Types: deb-src' "$wanted_file" || {
  echo "build-windows-qt: found no enabled deb entry for $codename in the apt configuration" >&2
  false
}
sources_changed=no
if ! cmp -s "$wanted_file" "$sources_file"; then
  "${sudo_cmd[@]}" install -m 644 "$wanted_file" "$sources_file"
  sources_changed=yes
  note "wrote $sources_file"
fi

qt_version_re=$(printf '%s' "$qt_src_version" | sed 's/[.+]/\\&/g')
qcoro_version_re="${qcoro_upstream//./\\.}-.*"
if [ $sources_changed = yes ] || ! source_known "$qt_src_package" "$qt_version_re" ||
  ! source_known qcoro "$qcoro_version_re"; then
  note "apt-get update"
  run_logged "$cache/logs/apt-update.log" "${sudo_cmd[@]}" apt-get update
fi
source_known "$qt_src_package" "$qt_version_re" || {
  echo "build-windows-qt: apt knows no source of $qt_src_package $qt_src_version" >&2
  false
}

# --- step 2: sources ---------------------------------------------------------------------

qt_work=$cache/work/qtbase-$qt_upstream-$qt_key
if [ ! -f "$(qt_stamp)" ]; then
  step "qt6-base $qt_src_version source"
  fetch_source "$qt_src_package" "$qt_src_version"
  if [ ! -f "$qt_work/src.unpacked" ]; then
    unpack_source "$qt_work/src"
    touch "$qt_work/src.unpacked"
  fi
  tree_version=$(sed -n 's/^set(QT_REPO_MODULE_VERSION "\(.*\)")/\1/p' "$qt_work/src/.cmake.conf")
  [ "$tree_version" = "$qt_upstream" ] || {
    echo "build-windows-qt: the unpacked tree is Qt '$tree_version', not $qt_upstream" >&2
    false
  }
  note "tree is Qt $tree_version with Debian's patches ($(grep -cv '^\(#\|$\)' "$qt_work/src/debian/patches/series") from debian/patches/series)"
  # Two fixes of our own, both in the networklistmanager plugin (the backend of
  # QNetworkInformation); their names are part of the cache key (qt_source_fixes).
  nlm_source=$qt_work/src/src/plugins/networkinformation/networklistmanager/qnetworklistmanagerevents.cpp
  # nlm-mingw-constants: mingw-w64 10's netlistmgr.h lacks two property names of the Windows
  # SDK that the plugin reads for its captive-portal check; defined here as the SDK does.
  if ! grep -q 'NA_InternetConnectivityV4 L"' "$nlm_source"; then
    awk '{ print }
      /^#include "qnetworklistmanagerevents.h"/ {
        print "// Added by scripts/build-windows-qt.sh of Tidewell: missing in mingw-w64 10."
        print "#ifndef NA_InternetConnectivityV4"
        print "#define NA_InternetConnectivityV4 L\"NA_InternetConnectivityV4\""
        print "#endif"
        print "#ifndef NA_InternetConnectivityV6"
        print "#define NA_InternetConnectivityV6 L\"NA_InternetConnectivityV6\""
        print "#endif"
      }' "$nlm_source" >"$nlm_source.new"
    mv "$nlm_source.new" "$nlm_source"
    grep -q 'NA_InternetConnectivityV4 L"' "$nlm_source"
    note "nlm-mingw-constants: defined NA_InternetConnectivityV4/V6 (absent from mingw-w64's netlistmgr.h)"
  fi
  # nlm-enum-release: the captive-portal check walks the connected networks with
  # IEnumNetworks::Next into ComPtr::GetAddressOf(), which neither releases the previous network
  # nor clears the pointer; an enumerator that leaves the output alone at the end (Wine's does)
  # keeps the loop going forever, and QNetworkInformation::loadBackendByFeatures never returns.
  # ReleaseAndGetAddressOf() releases and clears first.
  if grep -q 'networks->Next(1, network.GetAddressOf(), nullptr)' "$nlm_source"; then
    sed -i 's/networks->Next(1, network.GetAddressOf(), nullptr)/networks->Next(1, network.ReleaseAndGetAddressOf(), nullptr)/' "$nlm_source"
    [ "$(grep -c 'networks->Next(1, network.ReleaseAndGetAddressOf(), nullptr)' "$nlm_source")" -eq 2 ]
    note "nlm-enum-release: the network enumeration releases and clears its pointer before each Next"
  fi

  # --- step 3: qtbase --------------------------------------------------------------------
  step "qtbase configure"
  qt_started=$(date +%s)
  # Qt records its toolchain file in the installed qt.toolchain.cmake: a copy inside the prefix
  # keeps the prefix usable from any clone of the repository.
  mkdir -p "$QT_PREFIX/share/tidewell"
  cp "$toolchain" "$toolchain_base" "$QT_PREFIX/share/tidewell/"
  run_logged "$cache/logs/qtbase-configure.log" cmake -S "$qt_work/src" -B "$qt_work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$QT_PREFIX/share/tidewell/$(basename "$toolchain")" \
    -DCMAKE_INSTALL_PREFIX="$QT_PREFIX" "${qt_options[@]}"
  note "configured (summary: $qt_work/build/config.summary)"
  step "qtbase build"
  build_with_progress "$cache/logs/qtbase-build.log" "$qt_work/build"
  step "qtbase install"
  run_logged "$cache/logs/qtbase-install.log" cmake --install "$qt_work/build" --strip
  # The compiler's runtime DLLs that Qt's DLLs and the program load, stripped (libstdc++-6.dll
  # is 23 MB with its symbols, 2 MB without), beside Qt's DLLs: a Wine run with
  # WINEPATH=$QT_PREFIX/bin finds all of them.
  for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    dll_path=$(x86_64-w64-mingw32-g++-posix -print-file-name="$dll")
    [[ $dll_path == /* ]] || { echo "build-windows-qt: the compiler does not find $dll" >&2; false; }
    x86_64-w64-mingw32-strip -o "$QT_PREFIX/bin/$dll" "$dll_path"
  done
  note "installed stripped copies of the compiler's libstdc++-6.dll, libgcc_s_seh-1.dll, libwinpthread-1.dll"
  echo "qt6-base $qt_src_version, $(date -u +%FT%TZ)" >"$(qt_stamp)"
  rm -rf "$qt_work"
  note "qtbase done in $(elapsed "$qt_started")"
fi

qt_toolchain=$QT_PREFIX/lib/cmake/Qt6/qt.toolchain.cmake

# --- step 4: QCoro -------------------------------------------------------------------------

if [ ! -f "$(qcoro_stamp)" ]; then
  step "QCoro $qcoro_upstream source"
  qcoro_started=$(date +%s)
  qcoro_version=$(apt-cache showsrc qcoro 2>/dev/null | sed -n "s/^Version: \($qcoro_version_re\)\$/\1/p" | sort -V | tail -n1)
  [ -n "$qcoro_version" ] || { echo "build-windows-qt: apt knows no qcoro $qcoro_upstream source" >&2; false; }
  fetch_source qcoro "$qcoro_version"
  # QCoro builds in seconds: always from a clean tree (a failed run may leave a broken one).
  qcoro_work=$cache/work/qcoro-$qcoro_upstream
  rm -rf "$qcoro_work"
  unpack_source "$qcoro_work/src"
  grep -q "^set(qcoro_VERSION ${qcoro_upstream//./\\.})" "$qcoro_work/src/CMakeLists.txt" || {
    echo "build-windows-qt: the unpacked tree is not QCoro $qcoro_upstream" >&2
    false
  }
  step "QCoro configure"
  run_logged "$cache/logs/qcoro-configure.log" cmake -S "$qcoro_work/src" -B "$qcoro_work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$qt_toolchain" -DCMAKE_INSTALL_PREFIX="$QCORO_PREFIX" "${qcoro_options[@]}"
  step "QCoro build"
  build_with_progress "$cache/logs/qcoro-build.log" "$qcoro_work/build"
  step "QCoro install"
  run_logged "$cache/logs/qcoro-install.log" cmake --install "$qcoro_work/build"
  echo "qcoro $qcoro_version, $(date -u +%FT%TZ)" >"$(qcoro_stamp)"
  rm -rf "$qcoro_work"
  note "QCoro $qcoro_version done in $(elapsed "$qcoro_started")"
fi

# --- step 5 (optional): Qt TextToSpeech ----------------------------------------------------
# Its outcome is kept in the Qt prefix; to try again after a skip, delete that file and the
# prefixes' .tidewell-complete stamp. A source the archive does not serve, or a SAPI engine
# that does not configure or compile with mingw-w64, is a skip with its reason, not a failure:
# the program then goes without read-aloud on Windows.

# try_speech: builds Qt TextToSpeech into the Qt prefix; sets speech_result.
try_speech() {
  local version status=0 work=$cache/work/qtspeech-$qt_upstream
  version=$(apt-cache showsrc qt6-speech 2>/dev/null |
    sed -n "s/^Version: \(${qt_upstream//./\\.}-.*\)\$/\1/p" | sort -V | tail -n1)
  if [ -z "$version" ]; then
    speech_result="skipped: apt knows no qt6-speech $qt_upstream source"
    return
  fi
  fetch_source qt6-speech "$version" || status=$?
  if [ $status -eq 3 ]; then
    speech_result="skipped: qt6-speech $version: $fetch_failure"
    return
  fi
  [ $status -eq 0 ] || return 1
  rm -rf "$work"
  unpack_source "$work/src"
  if ! run_logged "$cache/logs/qtspeech-configure.log" cmake -S "$work/src" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$qt_toolchain" -DCMAKE_INSTALL_PREFIX="$QT_PREFIX" "${speech_options[@]}"; then
    speech_result="skipped: qt6-speech $version does not configure: $(first_error "$cache/logs/qtspeech-configure.log")"
    rm -rf "$work"
    return
  fi
  if ! grep -q 'qtexttospeech_sapi' "$work/build/build.ninja"; then
    speech_result="skipped: qt6-speech $version configures without its SAPI engine (log: $cache/logs/qtspeech-configure.log)"
    rm -rf "$work"
    return
  fi
  step "Qt TextToSpeech build"
  if ! build_with_progress "$cache/logs/qtspeech-build.log" "$work/build"; then
    speech_result="skipped: qt6-speech $version does not compile with mingw-w64: $(first_error "$cache/logs/qtspeech-build.log")"
    rm -rf "$work"
    return
  fi
  step "Qt TextToSpeech install"
  run_logged "$cache/logs/qtspeech-install.log" cmake --install "$work/build" --strip
  [ -f "$QT_PREFIX/plugins/texttospeech/qtexttospeech_sapi.dll" ]
  rm -rf "$work"
  speech_result="built qt6-speech $version (SAPI engine)"
}

if [ ! -f "$(speech_stamp)" ]; then
  step "Qt TextToSpeech (optional)"
  try_speech
  note "Qt TextToSpeech: $speech_result"
  echo "Qt TextToSpeech: $speech_result" >"$(speech_stamp)"
fi

step "runtime files"
write_runtime_files
note "$(grep -vc '^#' "$(runtime_list)") files to deploy: $(runtime_list)"

# Written last: the whole install is complete.
cat "$(qt_stamp)" "$(qcoro_stamp)" "$(speech_stamp)" >"$(all_stamp)"

step "done in $(elapsed "$started")"
echo "QT_PREFIX=$QT_PREFIX"
echo "QCORO_PREFIX=$QCORO_PREFIX"
