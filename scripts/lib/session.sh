# A throw-away desktop session for scripts: source this file (it sources pulse.sh), then
#   session_begin          work folder in $work; at exit everything started here is ended
#   session_user           settings, recordings and the lock of a user of our own, inside $work
#   session_xvfb           a private X server; exports DISPLAY and QT_QPA_PLATFORM=xcb
#   session_programme SINK programme-like audio (pink noise with a tremolo) played into SINK
# Processes started by hand go into the array `pids` so that the exit trap ends them too.
. "$(dirname "${BASH_SOURCE[0]}")/pulse.sh"

session_end() {
  local p
  # Children first (the player loop's paplay), so none is left behind unreaped.
  for p in "${pids[@]}"; do pkill -P "$p" 2>/dev/null || true; kill "$p" 2>/dev/null || true; done
  pulse_down
  wait 2>/dev/null || true
  rm -rf "$work"
}

session_begin() {
  work="$(mktemp -d)"
  pids=()
  trap session_end EXIT
}

session_user() {
  mkdir -p "$work/config" "$work/data" "$work/tmp" "$work/cache"
  export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" TMPDIR="$work/tmp"
}

session_xvfb() {
  Xvfb -displayfd 3 -screen 0 1024x720x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  pids+=($!)
  local _
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; return 1; }
  export DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb
}

session_programme() {
  sox -n -r 44100 -c 2 -b 16 "$work/signal.wav" synth 20 pinknoise tremolo 0.7 80 vol 0.6 2>/dev/null
  ( while true; do paplay -d "$1" --latency-msec=100 "$work/signal.wav" 2>/dev/null || exit 0; done ) &
  pids+=($!)
}
