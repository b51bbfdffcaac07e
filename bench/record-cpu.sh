#!/usr/bin/env bash
# CPU seconds per minute of audio and peak memory of a real recording, for WAV and for MP3 at
# 128 kbit/s, beside ffmpeg recording the same source to the same format as the baseline.
# Usage: bench/record-cpu.sh [BUILD_DIR] [SECONDS]   (default build, 60 s)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
secs="${2:-60}"
. "$root/scripts/lib/pulse.sh"
tool="$build/bench/recordsession"
[ -x "$tool" ] || { echo "build first: $tool missing" >&2; exit 2; }

work="$(mktemp -d)"
player_pid=""
cleanup() {
  [ -n "$player_pid" ] && kill "$player_pid" 2>/dev/null || true
  pulse_down
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A private sound server: null sink "bench_sink", a virtual microphone on its monitor.
pulse_up "$work" bench_sink bench_mic

# Programme-like material: pink noise with a slow tremolo, looped for the whole run.
sox -n -r 44100 -c 2 -b 16 "$work/signal.wav" synth 30 pinknoise tremolo 0.3 60 vol 0.5 2>/dev/null
( while true; do paplay -d bench_sink --latency-msec=100 "$work/signal.wav" 2>/dev/null || exit 0; done ) &
player_pid=$!

measure_recorder() { # codec bitrate
  local out="$work/rec-$1"
  mkdir -p "$out"
  "$tool" "$secs" "$1" "$2" "$out" bench_mic | tee "$work/$1.txt" >/dev/null
  awk -v s="$secs" -v label="corvelle $1" '
    /^recorder_cpu_s/ {rc=$2} /^recorder_peak_kib/ {rm=$2}
    /^children_cpu_s/ {cc=$2} /^children_peak_kib/ {cm=$2}
    END { printf "%-22s recorder %.2f cpu-s/min, %6.1f MiB peak | ffmpeg child %.2f cpu-s/min, %6.1f MiB peak | total %.2f cpu-s/min\n",
          label, rc*60/s, rm/1024, cc*60/s, cm/1024, (rc+cc)*60/s
          printf "%.4f\n", (rc+cc)*60/s > "'"$work/$1.total"'" }' "$work/$1.txt"
}

measure_baseline() { # label ffmpeg-output-args...
  local label="$1"; shift
  /usr/bin/time -f "%U %S %M" -o "$work/time.txt" \
    ffmpeg -nostdin -hide_banner -loglevel error -f pulse -i bench_mic \
      -t "$secs" -ar 44100 -ac 2 "$@" >/dev/null 2>"$work/ffmpeg.log" || { echo "baseline ffmpeg failed:" >&2; cat "$work/ffmpeg.log" >&2; }
  # The last line holds the figures (a note on the exit status may come before it).
  tail -n 1 "$work/time.txt" |
    awk -v s="$secs" -v label="$label" -v total="$work/baseline.total" '{ printf "%-22s ffmpeg  %.2f cpu-s/min, %6.1f MiB peak\n", label, ($1+$2)*60/s, $3/1024
          printf "%.4f\n", ($1+$2)*60/s > total }'
}

ratio() { # codec: program plus children against the bare ffmpeg measured just before
  awk -v label="corvelle $1 / baseline" '{ if (NR == FNR) { c = $1; next } b = $1 }
    END { if (b > 0) printf "%-22s %.2f\n", label, c / b }' "$work/$1.total" "$work/baseline.total"
}

echo "== ${secs} s of audio, 44100 Hz stereo, from a PulseAudio null-sink monitor =="
measure_recorder wav 128
measure_baseline "baseline wav" -c:a pcm_s16le -y "$work/base.wav"
ratio wav
measure_recorder mp3 128
measure_baseline "baseline mp3 128k" -c:a libmp3lame -b:a 128k -y "$work/base.mp3"
ratio mp3
