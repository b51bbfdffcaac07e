# Private PulseAudio server for scripts: source this file, then
#   pulse_up DIR SINK SOURCE   starts a server in DIR with a null sink SINK and a virtual
#                              microphone SOURCE on its monitor, and points this shell at it
#   pulse_down                 stops the server pulse_up started (and nothing else)
pulse_up() {
  local dir="$1" sink="$2" source="$3"
  mkdir -p "$dir/run/pulse" "$dir/home" "$dir/state"
  chmod 700 "$dir/run" "$dir/run/pulse"
  export XDG_RUNTIME_DIR="$dir/run" PULSE_RUNTIME_PATH="$dir/run/pulse" PULSE_STATE_PATH="$dir/state"
  export PULSE_SERVER="unix:$dir/run/pulse/native" PULSE_COOKIE="$dir/home/cookie"
  # norewinds: the monitor starts at once and evenly; exit-idle-time -1: stay up.
  HOME="$dir/home" pulseaudio --daemonize=no -n --exit-idle-time=-1 --use-pid-file=no \
    --load="module-native-protocol-unix auth-anonymous=1" \
    --load="module-null-sink sink_name=$sink norewinds=1 sink_properties=device.description=Studio_Output" \
    --load="module-remap-source master=$sink.monitor source_name=$source source_properties=device.description=Studio_Input" \
    >"$dir/pulse.log" 2>&1 &
  PULSE_PID=$!
  local _
  for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.05; done
  pactl info >/dev/null 2>&1 || { echo "pulseaudio did not come up" >&2; cat "$dir/pulse.log" >&2; return 1; }
  pactl set-default-sink "$sink" && pactl set-default-source "$source"
}

pulse_down() {
  if [ -n "${PULSE_PID:-}" ]; then
    kill "$PULSE_PID" 2>/dev/null || true
    wait "$PULSE_PID" 2>/dev/null || true
    PULSE_PID=""
  fi
}
