# Shared by the run command and the end-to-end test: sourced, not run.

# start_dev_backend SOURCE_DIR BIN_DIR RUN_DIR [BACKEND_OPTIONS...]: starts BIN_DIR/tidewell-backend
# over HTTPS on a free loopback port with the development CA (and any further options), writes
# RUN_DIR/deployment.json for the program and exports TIDEWELL_DEPLOYMENT. Sets backend_pid and
# origin.
start_dev_backend() {
  local src=$1 bin=$2 run=$3
  shift 3
  mkdir -p "$run"
  "$src/scripts/make-dev-certs.sh" "$run/certs" >/dev/null
  "$src/scripts/make-dev-deployment.sh" "$run/deployment.json"
  dev_backend_bin=$bin dev_backend_run=$run
  dev_backend_options=("$@")
  : >"$run/backend.log"
  launch_dev_backend 0 || return 1
  "$src/scripts/make-dev-deployment.sh" "$run/deployment.json" "$origin" "$run/certs/ca.pem"
  export TIDEWELL_DEPLOYMENT=$run/deployment.json
}

# stop_dev_backend: stops the backend (the program goes on, offline); backend_pid is emptied.
stop_dev_backend() {
  [ -n "${backend_pid:-}" ] || return 0
  kill "$backend_pid" 2>/dev/null || true
  wait "$backend_pid" 2>/dev/null || true
  backend_pid=
}

# resume_dev_backend: starts the stopped backend again on its port, with its data and options.
resume_dev_backend() {
  [ -z "${backend_pid:-}" ] || return 0
  launch_dev_backend "${origin##*:}"
}

# launch_dev_backend PORT: runs the backend of start_dev_backend on PORT (0: a free one), its
# output appended to the run's backend.log, and waits for its ready line. Sets backend_pid and
# origin.
launch_dev_backend() {
  local port=$1 run=$dev_backend_run ready seen
  seen=$(grep -c '^tidewell-backend listening on ' "$run/backend.log" || true)
  "$dev_backend_bin/tidewell-backend" --listen "127.0.0.1:$port" --data "$run/backend-data" \
    --tls-cert "$run/certs/server.pem" --tls-key "$run/certs/server.key" \
    --deployment "$run/deployment.json" "${dev_backend_options[@]}" >>"$run/backend.log" 2>&1 &
  backend_pid=$!
  for _ in $(seq 1 100); do
    ready=$(sed -n 's/^tidewell-backend listening on //p' "$run/backend.log" | sed -n "$((seen + 1))p")
    [ -n "$ready" ] && { origin=$ready; return 0; }
    kill -0 "$backend_pid" 2>/dev/null || { cat "$run/backend.log" >&2; backend_pid=; return 1; }
    sleep 0.1
  done
  echo "the backend did not start; see $run/backend.log" >&2
  return 1
}

# xvfb_display_search_start: a display number for xvfb-run -a to start its search at. Starting
# at a random one keeps a run from meeting the server of the run before it while that one is
# still going away (xvfb-run -a alone always tries :99 first).
xvfb_display_search_start() {
  echo $((100 + RANDOM % 800))
}

# screenshot_not_blank PICTURE: fails, saying so, when PICTURE shows an empty screen rather than
# a window (its grey levels hardly vary).
screenshot_not_blank() {
  local spread
  spread=$(convert "$1" -colorspace Gray -format '%[fx:standard_deviation]' info:)
  awk -v s="$spread" 'BEGIN { exit !(s > 0.02) }' || { echo "$1 looks blank ($spread)" >&2; return 1; }
}

# wait_for_brief LOG PID [SECONDS]: waits until the program PID writing LOG says that today's
# brief is shown (with BRIEF_SHOWN=any, also the stored copy of a brief).
wait_for_brief() {
  local log=$1 pid=$2 limit=${3:-30} shown="today's brief shown"
  [ "${BRIEF_SHOWN:-}" = any ] && shown="brief shown"
  for _ in $(seq 1 $((limit * 10))); do
    grep -q "$shown" "$log" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || { echo "the program ended early:" >&2; cat "$log" >&2; return 1; }
    sleep 0.1
  done
  echo "no brief within $limit s; see $log" >&2
  return 1
}

# shoot_brief_under_xvfb SOURCE_DIR PROGRAM RUN_DIR SECONDS: runs PROGRAM in a fresh Xvfb,
# waits for today's brief, saves RUN_DIR/tidewell.png and closes the program. The program's
# standard error goes to RUN_DIR/tidewell.log. With SECOND_START=1, PROGRAM is started once more
# while the first shows the brief; its exit code goes to RUN_DIR/second-start.status.
shoot_brief_under_xvfb() {
  # xvfb-run is a POSIX shell script that drops exported shell functions: the inner bash
  # sources this file again.
  xvfb-run -a -n "$(xvfb_display_search_start)" -s "-screen 0 1400x900x24" env SECOND_START="${SECOND_START:-}" BRIEF_SHOWN="${BRIEF_SHOWN:-}" bash -c '
    source "$1/scripts/lib/dev-backend.sh"
    program=$2 run=$3 limit=$4
    TIDEWELL_ANNOUNCE_BRIEF_SHOWN=1 "$program" 2>"$run/tidewell.log" &
    app=$!
    status=0
    wait_for_brief "$run/tidewell.log" "$app" "$limit" && sleep 1 && import -window root "$run/tidewell.png" || status=1
    if [ "${SECOND_START:-}" = 1 ]; then
      second=0
      TIDEWELL_ANNOUNCE_BRIEF_SHOWN=1 timeout 20 "$program" 2>"$run/second-start.log" || second=$?
      echo "$second" >"$run/second-start.status"
    fi
    kill "$app" 2>/dev/null; wait "$app" 2>/dev/null
    exit $status
  ' _ "$@"
}
