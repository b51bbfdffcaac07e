#!/usr/bin/env bash
# Where split files begin, measured against the sound server's own timeline: noise played into
# a private null sink; a logger records its monitor with a small latency and stamps every read
# with the wall clock (a line frames -> time fitted to the stamps); the real recorder records
# the same monitor in WAV, FLAC, MP3, Vorbis and Opus at once, split every minute. Each file,
# decoded by ffmpeg, is found in the logged stream by correlation: its first frame's time
# against the time in its name, and at each join whether the next file goes on exactly where
# the last one ended.
# With CORES, everything runs on that many processors beside one busy loop on each, as on a
# small loaded machine; with STALL_MS, each recorder's event loop is held up that long right
# after its start, so that its first blocks come late.
# Usage: bench/split-accuracy.sh [BUILD_DIR] [SECONDS] [CORES] [STALL_MS]
#        (defaults: build, 190, all, 0; CORES "" for all)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
secs="${2:-190}"
cores="${3:-}"
stall="${4:-0}"
if [ -n "$cores" ] && [ "$(nproc)" -gt "$cores" ]; then
  exec taskset -c "0-$((cores - 1))" "$0" "$build" "$secs" "$cores" "$stall"
fi
rate=48000
. "$root/scripts/lib/pulse.sh"
recorder="$build/bench/recordsession"
[ -x "$recorder" ] || { echo "build first: $recorder missing" >&2; exit 2; }

work="$(mktemp -d)"
player_pid="" logger_pid="" parec_pid="" busy_pids=""
cleanup() {
  for p in $busy_pids; do kill "$p" 2>/dev/null || true; done
  [ -n "$parec_pid" ] && kill "$parec_pid" 2>/dev/null || true
  [ -n "$player_pid" ] && kill "$player_pid" 2>/dev/null || true
  [ -n "$logger_pid" ] && wait "$logger_pid" 2>/dev/null || true
  pulse_down
  wait 2>/dev/null || true
  [ -n "${KEEP:-}" ] && echo "kept $work" >&2 || rm -rf "$work"
}
trap cleanup EXIT

if [ -n "$cores" ]; then
  for _ in $(seq "$cores"); do
    sh -c 'while :; do :; done' &
    busy_pids="$busy_pids $!"
  done
fi

tool="$work/splitaccuracy"
g++ -std=c++17 -O3 -march=native -ffast-math -Wall -Wextra -o "$tool" "$root/bench/tools/splitaccuracy.cpp"

# A sink at the recording's rate, so that neither stream is converted by the server.
pulse_up "$work" bench_sink bench_mic
pactl load-module module-null-sink sink_name=split_sink rate=$rate channels=2 format=s16le \
  norewinds=1 >/dev/null
monitor=split_sink.monitor

# Noise has no two places alike: a stretch of any file is found at one position only.
sox -n -r $rate -c 2 -b 16 -e signed -t raw - synth $((secs + 30)) whitenoise vol 0.3 2>/dev/null |
  pacat --playback -d split_sink --rate=$rate --channels=2 --format=s16le --latency-msec=20 &
player_pid=$!
sleep 1

mkfifo "$work/log.fifo"
"$tool" log "$work/log.raw" "$work/log.stamps" <"$work/log.fifo" &
logger_pid=$!
parec -d $monitor --raw --rate=$rate --channels=2 --format=s16le --latency-msec=10 \
  >"$work/log.fifo" &
parec_pid=$!
sleep 1

formats="wav flac mp3 ogg opus"
pids=""
for f in $formats; do
  mkdir -p "$work/rec-$f"
  TZ=UTC "$recorder" "$secs" "$f" 128 "$work/rec-$f" $monitor hidden split=1 rate=$rate stall="$stall" \
    >"$work/rec-$f.log" 2>&1 &
  pids="$pids $!"
done
for p in $pids; do wait "$p" || { echo "a recorder failed:" >&2; cat "$work"/rec-*.log >&2; exit 1; }; done
sleep 1
kill "$parec_pid"; wait "$parec_pid" 2>/dev/null || true; parec_pid=""
wait "$logger_pid"; logger_pid=""
kill "$player_pid" 2>/dev/null || true; wait "$player_pid" 2>/dev/null || true; player_pid=""

for p in $busy_pids; do kill "$p" 2>/dev/null || true; done
busy_pids=""

echo "== ${secs} s at $rate Hz stereo, split every minute, from a null-sink monitor${cores:+, on $cores busy processors}, start stalled ${stall} ms =="
rows="$work/rows"
: >"$rows"
for f in $formats; do
  args=()
  for file in $(ls "$work/rec-$f" | grep -E '^[0-9]{8}-[0-9]{6}\.' | sort); do
    n="${file%%.*}"
    claimed=$(date -u -d "${n:0:4}-${n:4:2}-${n:6:2} ${n:9:2}:${n:11:2}:${n:13:2}" +%s)000
    ffmpeg -nostdin -v error -i "$work/rec-$f/$file" -f s16le -c:a pcm_s16le -ac 2 \
      "$work/rec-$f/$file.s16"
    got=$(ffprobe -v error -select_streams a -show_entries stream=sample_rate -of csv=p=0 \
      "$work/rec-$f/$file")
    [ "$got" = "$rate" ] || echo "$file decodes at $got Hz" >&2
    args+=("$claimed=$work/rec-$f/$file.s16")
  done
  "$tool" analyse $rate 2 "$work/log.raw" "$work/log.stamps" "$f" "${args[@]}" | tee "$work/$f.txt" |
    grep -v '^row '
  grep '^row ' "$work/$f.txt" >>"$rows"
done

echo
printf '%-6s %5s %12s %12s %16s %10s\n' format files "max |ms|" "mean ms" "lost/doubled" "min corr"
while read -r _ label files boundary maxabs mean lost doubled peak; do
  printf '%-6s %5s %12s %12s %16s %10s\n' "$label" "$files" "$maxabs" "$mean" "$lost/$doubled" "$peak"
done <"$rows"
echo "(offsets over the files that begin at a split; lost/doubled: frames over all joins)"
