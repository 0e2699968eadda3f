# shellcheck shell=bash disable=SC2154
# Debian source packages for scripts/build-windows-qt.sh: sourced, not run. Uses its $cache,
# $codename, $next_suite, $sources_file and note.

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

source_known() { # PACKAGE VERSION-REGEX
  apt-cache showsrc "$1" 2>/dev/null | grep -E "^Version: $2\$" >/dev/null
}

# fetch_source PACKAGE VERSION: downloads the source package into $cache/downloads and checks
# each file against apt's SHA256. Sets fetched_dsc (empty when the .dsc is not served) and
# fetched_files. Returns 3 when a tarball cannot be had (fetch_failure then says why); a wrong
# checksum stops the script.
fetch_source() {
  local pkg=$1 version=$2 uris name sum ok=yes
  fetch_failure=''
  uris=$(apt-get source --print-uris "$pkg=$version" 2>/dev/null | grep "^'" || true)
  if [ -z "$uris" ]; then
    fetch_failure="apt-get source --print-uris names no file for $pkg=$version"
    echo "build-windows-qt: $fetch_failure" >&2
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
      local answer
      answer=$(grep -m1 -o '[0-9][0-9][0-9] \+[A-Z][a-z]\+\( [A-Z][a-z]\+\)*' "$cache/logs/fetch-$pkg.log" | tr -s ' ' || true)
      fetch_failure+="${fetch_failure:+; }the archive does not serve $name (${answer:-no answer})"
      echo "build-windows-qt: $name could not be downloaded (${answer:-no answer}; log: $cache/logs/fetch-$pkg.log)" >&2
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
