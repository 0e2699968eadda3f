#!/usr/bin/env bash
# The unit and UI tests (tests/unit, tests/ui) built with AddressSanitizer and
# UndefinedBehaviorSanitizer (the sanitize preset, build-sanitize/), and the fuzz targets in
# the same tree. Builds only those programs, then runs the tests. Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset sanitize >/dev/null
# Ninja's per-folder targets: every program under the two test folders, and nothing else.
cmake --build --preset sanitize --target tests/unit/all tests/ui/all fuzzers

# Third-party leaks only in the suppression file; the tests set the offscreen platform.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
[ -x /usr/bin/llvm-symbolizer-14 ] && export ASAN_SYMBOLIZER_PATH=${ASAN_SYMBOLIZER_PATH:-/usr/bin/llvm-symbolizer-14}

# Two at a time, as in the default test run; each has its own data folder.
status=0
for dir in tests/unit tests/ui; do
  ctest --test-dir "build-sanitize/$dir" --output-on-failure -j2 "$@" || status=1
done
exit $status
