#!/usr/bin/env bash
# Builds the static Qt for the Windows program: Debian's own qt6-base source, of exactly the
# version installed for the Linux build, cross-compiled with mingw-w64 (cmake/mingw-w64.cmake)
# into a cache folder, plus QCoro (Core, Network and its QtTest helpers) into a sibling prefix.
# Nothing of Qt or QCoro is kept in the repository: the sources come through apt at build time.
#
#   scripts/build-windows-qt.sh                    build what is missing (long: ~30 min on 2 cores)
#   scripts/build-windows-qt.sh --print-prefixes   print QT_PREFIX=... and QCORO_PREFIX=..., build nothing
#
# Steps:
#   1. deb-src entries derived from the machine's own deb entries (only the running release and
#      its -updates/-security suites, plus the next release's suite on the same archive, where
#      QCoro 0.12 lives), written to /etc/apt/sources.list.d/tidewell-deb-src.sources;
#      apt-get update only when that file changed or a needed source is unknown.
#   2. apt-get source --download-only into the cache, every file checked against the SHA256
#      that apt-get source --print-uris names (the archive does not serve QCoro's .dsc: a missing
#      .dsc is tolerated when the tarballs verify). qt6-base is unpacked with dpkg-source, which
#      applies Debian's patches (CVE fixes among them); the tree must say Qt's upstream version.
#      Two small fixes of our own follow, in the networklistmanager plugin (qt_source_fixes).
#   3. qtbase: CMake + Ninja, Release, static, into the cache; host tools are Debian's
#      qt6-base-dev-tools (QT_HOST_PATH=/usr).
#   4. QCoro: static, against that Qt.
#   5. Optional: Qt TextToSpeech (Debian's qt6-speech of the same Qt version, SAPI engine only),
#      into the Qt prefix; skipped with a message when the archive does not serve its source.
#
# The prefixes are keyed by the versions and the options (a short hash of the configure options,
# our source fixes, the toolchain file, the compiler's and Qt's Debian versions). Each prefix gets a stamp file
# written last; with both stamps present the script only says that it reuses the cache.
# Logs of every step: $cache/logs. Build trees are removed after a successful install.
# The consumer side (toolchain, prefixes, plugins, Win32 libraries): see the end of this file.
set -Eeuo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/tidewell
toolchain=$root/cmake/mingw-w64.cmake
qcoro_upstream=0.12.0
sources_file=/etc/apt/sources.list.d/tidewell-deb-src.sources
host_cmake_dir=/usr/lib/x86_64-linux-gnu/cmake

# qtbase configure options. What is off, and why:
#   sql, xml, dbus, printsupport: modules the program does not use (settings and caches are
#     files; no D-Bus on Windows; no printing).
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
qt_options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=OFF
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
  -DBUILD_SHARED_LIBS=OFF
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
    printf '%s\n' "qt6-base $qt_src_version" "fixes $qt_source_fixes" \
      "mingw $(installed_version g++-mingw-w64-x86-64-posix) $(installed_version mingw-w64-x86-64-dev)" \
      "${qt_options[@]}"
    cat "$toolchain"
  )
  qt_key=$(printf '%s' "$key" | sha256sum | cut -c1-10)
  QT_PREFIX=$cache/qt-$qt_upstream-mingw-static-$qt_key
  local qcoro_key
  qcoro_key=$(printf '%s\n' "$qt_key" "qcoro $qcoro_upstream" "${qcoro_options[@]}" | sha256sum | cut -c1-10)
  QCORO_PREFIX=$cache/qcoro-$qcoro_upstream-qt-$qt_upstream-mingw-static-$qcoro_key
}

qt_stamp() { echo "$QT_PREFIX/.tidewell-qtbase-complete"; }
speech_stamp() { echo "$QT_PREFIX/.tidewell-qtspeech-step"; }
qcoro_stamp() { echo "$QCORO_PREFIX/.tidewell-qcoro-complete"; }
all_stamp() { echo "$QCORO_PREFIX/.tidewell-complete"; }

compute_prefixes

if [ "${1:-}" = "--print-prefixes" ]; then
  if [ -z "$qt_src_version" ] || [ -z "$(installed_version g++-mingw-w64-x86-64-posix)" ]; then
    echo "build-windows-qt: qt6-base-dev and g++-mingw-w64-x86-64 must be installed first (scripts/install-deps.sh)" >&2
    exit 1
  fi
  echo "QT_PREFIX=$QT_PREFIX"
  echo "QCORO_PREFIX=$QCORO_PREFIX"
  exit 0
elif [ $# -gt 0 ]; then
  echo "usage: $0 [--print-prefixes]" >&2
  exit 2
fi

if [ -n "$qt_src_version" ] && [ -f "$(qt_stamp)" ] && [ -f "$(all_stamp)" ]; then
  echo "build-windows-qt: reusing the cache: Qt $qt_upstream in $QT_PREFIX, QCoro $qcoro_upstream in $QCORO_PREFIX ($(cat "$(speech_stamp)" 2>/dev/null || echo 'TextToSpeech step not run'))"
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

# run_logged LOG COMMAND...: the command's output goes to the log; on failure its tail is shown.
run_logged() {
  local log=$1; shift
  if ! "$@" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    return 1
  fi
}

# build_with_progress LOG BUILD_DIR: ninja's progress every few percent with the time, the
# compiler's lines only after a failure; the whole output in LOG.
build_with_progress() {
  local log=$1 dir=$2
  NINJA_STATUS='[%f/%t] ' cmake --build "$dir" --parallel "$(nproc)" 2>&1 | {
    local next=0 failed=0 shown=0 line finished total pct
    : >"$log"
    while IFS= read -r line; do
      printf '%s\n' "$line" >>"$log"
      if [[ $line =~ ^\[([0-9]+)/([0-9]+)\]\  ]]; then
        finished=${BASH_REMATCH[1]} total=${BASH_REMATCH[2]}
        pct=$((finished * 100 / total))
        if ((pct >= next || finished == total)); then
          echo "[$(date +%H:%M:%S)]    ${line:0:150}"
          next=$((pct + 5))
        fi
      elif [[ $line == FAILED:* ]]; then
        failed=1
      fi
      if ((failed && shown < 80)); then
        printf '%s\n' "$line"
        shown=$((shown + 1))
      fi
    done
  }
}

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

# Reads one-line entries (sources.list, *.list) and deb822 stanzas (*.sources); writes a deb822
# deb-src stanza for every enabled deb entry of the running release, keeping its URIs,
# components and Signed-By, and one for the next release on the archive that carries the release.
derive_sources() {
  local files=()
  [ -f /etc/apt/sources.list ] && files+=(/etc/apt/sources.list)
  for f in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$sources_file" ] && files+=("$f")
  done
  ((${#files[@]})) || return 0
  awk -v codename="$codename" -v next_suite="$next_suite" '
    function wanted(s) { return s == codename || s == codename "-updates" || s == codename "-security" }
    function emit(types, uris, suites, comps, signed, trusted, enabled,    n, i, t, s, keep, has_deb, has_src, main) {
      if (tolower(enabled) == "no") return
      n = split(types, t, /[ \t]+/)
      for (i = 1; i <= n; i++) { if (t[i] == "deb") has_deb = 1; if (t[i] == "deb-src") has_src = 1 }
      if (!has_deb || uris == "" || comps == "") return
      n = split(suites, s, /[ \t]+/)
      keep = ""
      for (i = 1; i <= n; i++) {
        if (s[i] == "") continue
        if (wanted(s[i])) keep = keep (keep == "" ? "" : " ") s[i]
        if (s[i] == codename) main = 1
      }
      if (keep != "" && !has_src) stanza(uris, keep, comps, signed, trusted)
      if (main && next_suite != "" && !(uris SUBSEP next_suite in done)) {
        done[uris, next_suite] = 1
        stanza(uris, next_suite, comps, signed, trusted)
      }
    }
    function stanza(uris, suites, comps, signed, trusted) {
      if ((uris SUBSEP suites SUBSEP comps) in seen) return
      seen[uris, suites, comps] = 1
      print "Types: deb-src"
      print "URIs: " uris
      print "Suites: " suites
      print "Components: " comps
      if (signed != "") print "Signed-By: " signed
      if (trusted != "") print "Trusted: " trusted
      print ""
    }
    function flush() {
      if (in_stanza) emit(f["types"], f["uris"], f["suites"], f["components"], f["signed-by"], f["trusted"], f["enabled"])
      delete f; in_stanza = 0; last = ""
    }
    FNR == 1 { flush(); deb822 = (FILENAME ~ /\.sources$/) }
    # deb822: "Key: value" fields, continuation lines start with a blank, stanzas end at an empty line.
    deb822 && /^[ \t]*#/ { next }
    deb822 && /^[ \t]*$/ { flush(); next }
    deb822 && /^[ \t]/ { if (last != "") f[last] = f[last] "\n" $0; next }
    deb822 {
      k = tolower(substr($0, 1, index($0, ":") - 1)); v = substr($0, index($0, ":") + 1)
      gsub(/^[ \t]+|[ \t]+$/, "", v)
      f[k] = v; last = k; in_stanza = 1; next
    }
    # One-line: deb [opt=value ...] URI SUITE COMPONENT...
    {
      sub(/#.*/, "")
      if ($1 != "deb") next
      i = 2; signed = ""; trusted = ""
      if ($2 ~ /^\[/) {
        opts = ""
        for (; i <= NF; i++) { opts = opts " " $i; if ($i ~ /\]$/) { i++; break } }
        gsub(/[\[\]]/, "", opts)
        n = split(opts, o, /[ \t]+/)
        for (j = 1; j <= n; j++) {
          if (o[j] ~ /^signed-by=/) signed = substr(o[j], 11)
          if (o[j] ~ /^trusted=/) trusted = substr(o[j], 9)
        }
      }
      uri = $i; suite = $(i + 1); comps = ""
      for (j = i + 2; j <= NF; j++) comps = comps (comps == "" ? "" : " ") $j
      emit("deb", uri, suite, comps, signed, trusted, "yes")
    }
    END { flush() }
  ' "${files[@]}"
}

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

source_known() { # PACKAGE VERSION-REGEX
  apt-cache showsrc "$1" 2>/dev/null | grep -E "^Version: $2\$" >/dev/null
}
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

# fetch_source PACKAGE VERSION: downloads the source package into $cache/downloads and checks
# each file against apt's SHA256. Sets fetched_dsc (empty when the .dsc is not served) and
# fetched_files. Returns 3 when a tarball cannot be had; a wrong checksum stops the script.
fetch_source() {
  local pkg=$1 version=$2 uris name sum ok=yes
  uris=$(apt-get source --print-uris "$pkg=$version" 2>/dev/null | grep "^'" || true)
  if [ -z "$uris" ]; then
    echo "build-windows-qt: apt-get source --print-uris names no file for $pkg=$version" >&2
    return 3
  fi
  fetched_dsc='' fetched_files=()
  local missing_files=()
  verified() { [ -f "$cache/downloads/$1" ] && echo "$2  $cache/downloads/$1" | sha256sum -c --quiet - >/dev/null 2>&1; }
  local need_download=no
  while read -r _ name _ sum; do
    [[ $sum == SHA256:* ]] || { echo "build-windows-qt: apt gives no SHA256 for $name" >&2; return 1; }
    verified "$name" "${sum#SHA256:}" || need_download=yes
  done <<<"$uris"
  if [ $need_download = yes ]; then
    note "apt-get source --download-only $pkg=$version"
    (cd "$cache/downloads" && apt-get source --download-only "$pkg=$version" >"$cache/logs/fetch-$pkg.log" 2>&1) || true
  fi
  while read -r _ name _ sum; do
    if [ ! -f "$cache/downloads/$name" ]; then
      missing_files+=("$name")
      continue
    fi
    if ! verified "$name" "${sum#SHA256:}"; then
      echo "build-windows-qt: $name does not match the SHA256 apt gives (${sum#SHA256:})" >&2
      rm -f "$cache/downloads/$name"
      return 1
    fi
    note "verified $name (sha256 ${sum:7:16}...)"
    if [[ $name == *.dsc ]]; then fetched_dsc=$name; else fetched_files+=("$name"); fi
  done <<<"$uris"
  for name in "${missing_files[@]}"; do
    if [[ $name == *.dsc ]]; then
      note "$name is not served by the archive; going on with the verified tarballs"
    else
      echo "build-windows-qt: $name could not be downloaded ($(grep -m1 -o '[0-9][0-9][0-9] \+[A-Z][a-z]\+\( [A-Z][a-z]\+\)*' "$cache/logs/fetch-$pkg.log" | tr -s ' ' || echo 'no answer'); log: $cache/logs/fetch-$pkg.log)" >&2
      ok=no
    fi
  done
  [ $ok = yes ] || return 3
}

# unpack_source DIR: unpacks what fetch_source fetched into DIR, with Debian's patches: through
# dpkg-source when the .dsc is there, otherwise from the orig and debian tarballs, applying
# debian/patches/series with patch(1).
unpack_source() {
  local dir=$1 f
  rm -rf "$dir"
  mkdir -p "$(dirname "$dir")"
  if [ -n "$fetched_dsc" ]; then
    run_logged "$cache/logs/unpack-$(basename "$dir").log" dpkg-source -x "$cache/downloads/$fetched_dsc" "$dir"
    return
  fi
  mkdir -p "$dir"
  for f in "${fetched_files[@]}"; do
    case $f in
      *.orig.tar.*) tar -C "$dir" --strip-components=1 -xf "$cache/downloads/$f" ;;
    esac
  done
  for f in "${fetched_files[@]}"; do
    case $f in
      *.debian.tar.*) tar -C "$dir" -xf "$cache/downloads/$f" ;;
    esac
  done
  if [ -f "$dir/debian/patches/series" ]; then
    local p
    while read -r p _; do
      if [ -z "$p" ] || [[ $p == \#* ]]; then continue; fi
      note "applying Debian patch $p"
      patch -d "$dir" -p1 -s <"$dir/debian/patches/$p"
    done <"$dir/debian/patches/series"
  fi
}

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
  cp "$toolchain" "$QT_PREFIX/share/tidewell/mingw-w64.cmake"
  run_logged "$cache/logs/qtbase-configure.log" cmake -S "$qt_work/src" -B "$qt_work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$QT_PREFIX/share/tidewell/mingw-w64.cmake" \
    -DCMAKE_INSTALL_PREFIX="$QT_PREFIX" "${qt_options[@]}"
  note "configured (summary: $qt_work/build/config.summary)"
  step "qtbase build"
  build_with_progress "$cache/logs/qtbase-build.log" "$qt_work/build"
  step "qtbase install"
  run_logged "$cache/logs/qtbase-install.log" cmake --install "$qt_work/build"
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
  qcoro_work=$cache/work/qcoro-$qcoro_upstream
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
# prefixes' .tidewell-complete stamp.
if [ ! -f "$(speech_stamp)" ]; then
  step "Qt TextToSpeech (optional)"
  speech_version=$(apt-cache showsrc qt6-speech 2>/dev/null |
    sed -n "s/^Version: \(${qt_upstream//./\\.}-.*\)\$/\1/p" | sort -V | tail -n1)
  speech_status=0
  if [ -z "$speech_version" ]; then
    speech_result="skipped: apt knows no qt6-speech $qt_upstream source"
  else
    fetch_source qt6-speech "$speech_version" || speech_status=$?
    if [ $speech_status -eq 3 ]; then
      speech_result="skipped: the archive does not serve the qt6-speech $speech_version source"
    else
      [ $speech_status -eq 0 ] || false
      speech_work=$cache/work/qtspeech-$qt_upstream
      unpack_source "$speech_work/src"
      run_logged "$cache/logs/qtspeech-configure.log" cmake -S "$speech_work/src" -B "$speech_work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$qt_toolchain" -DCMAKE_INSTALL_PREFIX="$QT_PREFIX" "${speech_options[@]}"
      build_with_progress "$cache/logs/qtspeech-build.log" "$speech_work/build"
      run_logged "$cache/logs/qtspeech-install.log" cmake --install "$speech_work/build"
      rm -rf "$speech_work"
      speech_result="built qt6-speech $speech_version (SAPI engine)"
    fi
  fi
  note "Qt TextToSpeech: $speech_result"
  echo "Qt TextToSpeech: $speech_result" >"$(speech_stamp)"
fi

# Written last: the whole install is complete.
cat "$(qt_stamp)" "$(qcoro_stamp)" "$(speech_stamp)" >"$(all_stamp)"

step "done in $(elapsed "$started")"
echo "QT_PREFIX=$QT_PREFIX"
echo "QCORO_PREFIX=$QCORO_PREFIX"

# Consumer side (a CMake project linking this static Qt):
#   -DCMAKE_TOOLCHAIN_FILE=$QT_PREFIX/lib/cmake/Qt6/qt.toolchain.cmake  (chains the copy of
#       cmake/mingw-w64.cmake kept in the prefix, sets QT_HOST_PATH=/usr and finds Qt)
#   -DCMAKE_PREFIX_PATH=$QCORO_PREFIX
# or the repository's toolchain with -DCMAKE_PREFIX_PATH="$QT_PREFIX;$QCORO_PREFIX"
# -DQT_HOST_PATH=/usr. The windows platform plugin is linked in by Qt's CMake package for
# a static Widgets program; the toolchain's -static keeps libstdc++ and winpthread inside.
