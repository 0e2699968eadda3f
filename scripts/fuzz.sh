#!/usr/bin/env bash
# Runs the libFuzzer targets of fuzz/, built by the sanitize preset into build-sanitize/fuzz.
#
#   scripts/fuzz.sh replay [target...]          every seed input once; fails on any finding
#   scripts/fuzz.sh run SECONDS [target...]     fuzzes each target for SECONDS, starting from a
#                                               temporary copy of its seeds (fuzz/ is not written)
#
# Without targets: every folder of fuzz/corpus. Inputs that crash or break an invariant are
# saved in build-sanitize/fuzz/findings/; add one to fuzz/corpus/<target>/ once it is fixed.
set -euo pipefail
cd "$(dirname "$0")/.."

bin_dir=${TIDEWELL_SANITIZE_DIR:-build-sanitize}/fuzz
findings=$bin_dir/findings
mode=${1:-}
shift || true
seconds=0
if [ "$mode" = run ]; then
  seconds=${1:?"usage: scripts/fuzz.sh run SECONDS [target...]"}
  shift
elif [ "$mode" != replay ]; then
  echo "usage: scripts/fuzz.sh replay|run SECONDS [target...]" >&2
  exit 2
fi

targets=("$@")
if ((${#targets[@]} == 0)); then
  for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

mkdir -p "$findings"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
[ -x /usr/bin/llvm-symbolizer-14 ] && export ASAN_SYMBOLIZER_PATH=${ASAN_SYMBOLIZER_PATH:-/usr/bin/llvm-symbolizer-14}

for target in "${targets[@]}"; do
  fuzzer=$bin_dir/$target
  seeds=fuzz/corpus/$target
  [ -x "$fuzzer" ] || { echo "fuzz.sh: $fuzzer is not built (cmake --build build-sanitize --target fuzzers)" >&2; exit 1; }
  [ -d "$seeds" ] || { echo "fuzz.sh: no seed folder $seeds" >&2; exit 1; }
  common=(-artifact_prefix="$findings/$target-" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1)
  if [ "$mode" = replay ]; then
    echo "== replay $target ($(find "$seeds" -type f | wc -l) inputs)"
    "$fuzzer" "${common[@]}" -runs=0 "$seeds" 2>"$findings/$target.log" \
      || { cat "$findings/$target.log" >&2; echo "fuzz.sh: $target failed on its seed inputs" >&2; exit 1; }
  else
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    cp -r "$seeds"/. "$work"/
    echo "== fuzz $target for ${seconds}s"
    if ! "$fuzzer" "${common[@]}" -max_total_time="$seconds" "$work" 2>"$findings/$target.log"; then
      tail -n 60 "$findings/$target.log" >&2
      echo "fuzz.sh: $target found a problem; the input is in $findings/" >&2
      exit 1
    fi
    grep -E "^stat::(number_of_executed_units|peak_rss_mb)" "$findings/$target.log" | tr '\n' ' '
    echo
    rm -rf "$work"
    trap - EXIT
  fi
done
