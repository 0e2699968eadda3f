# shellcheck shell=bash disable=SC2154
# Build steps with their output in log files and ninja's progress on the terminal, for
# scripts/build-windows-qt.sh: sourced, not run. Uses its $jobs.

# run_logged LOG COMMAND...: the command's output goes to the log; on failure its tail is shown.
run_logged() {
  local log=$1; shift
  if ! "$@" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    return 1
  fi
}

# build_with_progress LOG BUILD_DIR: ninja's progress every few percent with the time, the
# compiler's lines only after a failure; the whole output in LOG, ninja's log of each step's
# start and end beside it (LOG with .ninja_log for .log: what the compile times add up to).
build_with_progress() {
  local log=$1 dir=$2 status=0
  NINJA_STATUS='[%f/%t] ' cmake --build "$dir" --parallel "$jobs" 2>&1 | {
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
  } || status=$?
  cp "$dir/.ninja_log" "${log%.log}.ninja_log" 2>/dev/null || true
  return $status
}

# first_error LOG: the first line of LOG that reports an error, for the recorded reason.
first_error() {
  grep -m1 -E '(error|Error|ERROR)[: ]' "$1" | cut -c1-300 || echo "see $1"
}
