#!/usr/bin/env bash
# Runs a command in a sound session of its own: a PulseAudio server whose only sink is a null
# sink ("tidewell_test"; its monitor, tidewell_test.monitor, records whatever is played), and a
# speech-dispatcher that speaks with espeak-ng through it. Nothing of the user's own session is
# used or touched; both servers end with the command.
#
#   with_audio_session.sh COMMAND [ARGUMENTS...]
#
# The command gets XDG_RUNTIME_DIR, PULSE_SERVER, PULSE_SINK and SPEECHD_ADDRESS pointing at the
# session, and TIDEWELL_AUDIO_SINK naming the sink. Exits 77 (CTest's "skipped") with a message
# when no sound server can be started here; otherwise with the command's status.
set -euo pipefail

skip() {
  echo "SKIP: $1" >&2
  exit 77
}

for program in /usr/bin/pulseaudio /usr/bin/pactl /usr/bin/speech-dispatcher; do
  [ -x "$program" ] || skip "$program is not installed (scripts/install-deps.sh installs it)"
done

# mktemp makes the folder owner-only, as both servers want their runtime folder.
session=$(mktemp -d "${TMPDIR:-/tmp}/tidewell-audio.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$session"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR=$session/run
mkdir -m 700 "$XDG_RUNTIME_DIR" "$session/home"
# PulseAudio keeps its cookie under HOME; only its own process gets this one.
HOME=$session/home XDG_CONFIG_HOME=$session/home/.config /usr/bin/pulseaudio -n --daemonize=no --exit-idle-time=-1 \
  --use-pid-file=no --disable-shm=yes --log-target="file:$session/pulseaudio.log" \
  -L "module-null-sink sink_name=tidewell_test" -L "module-native-protocol-unix" &
pids+=($!)
export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native PULSE_SINK=tidewell_test
for _ in $(seq 100); do
  HOME=$session/home /usr/bin/pactl info >/dev/null 2>&1 && break
  kill -0 "${pids[0]}" 2>/dev/null || skip "PulseAudio did not start: $(tail -n 3 "$session/pulseaudio.log" 2>/dev/null)"
  sleep 0.1
done
HOME=$session/home /usr/bin/pactl info >/dev/null 2>&1 || skip "PulseAudio did not answer within 10 s"
export PULSE_COOKIE=$session/home/.config/pulse/cookie

# speech-dispatcher with the system's settings, to PulseAudio and with espeak-ng.
config=$session/speech-dispatcher
cp -r /etc/speech-dispatcher "$config"
cat >>"$config/speechd.conf" <<CONF
AudioOutputMethod "pulse"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
CONF
socket=$XDG_RUNTIME_DIR/speech-dispatcher.sock
export SPEECHD_ADDRESS=unix_socket:$socket
/usr/bin/speech-dispatcher --run-single --config-dir "$config" --log-dir "$session" --timeout 0 \
  --communication-method unix_socket --socket-path "$socket" >"$session/speech-dispatcher.out" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  [ -S "$socket" ] && break
  kill -0 "${pids[1]}" 2>/dev/null || { cat "$session/speech-dispatcher.out" >&2; echo "speech-dispatcher did not start" >&2; exit 1; }
  sleep 0.1
done

export TIDEWELL_AUDIO_SINK=tidewell_test
status=0
"$@" || status=$?
exit "$status"
