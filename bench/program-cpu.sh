#!/usr/bin/env bash
# The whole program against bare tools recording the same source at the same time, under a
# private X server and sound server:
#   1. MP3 128 kbit/s stereo 44.1 kHz from the default sink's monitor (loopback), window
#      unmapped (xdotool windowunmap): CPU seconds per minute of audio beside `ffmpeg -f pulse`
#      encoding the same monitor, and beside the floor, `parec` of it piped into lamefloor
#      (libmp3lame alone, set up as the program's writer); proportional memory (PSS) beside
#      ffmpeg's.
#   2. WAV (no encoder) with the window shown, beside `parec --file-format=wav`.
#   3. Child processes of the program while it records MP3, Ogg, FLAC and Opus.
#   wavhidden (not in the defaults): part 2 with the window unmapped, what the window costs
#      beside it.
# The source is programme-like audio (pink noise with a tremolo: the meter moves all the time),
# or with SOURCE=sine a steady 1 kHz sine at -6 dBFS (the meter stands still).
# The program's start-up update check is switched off: the figures are of a program at work.
# Every measured process runs on the cores in CORES; figures are medians of RUNS windows of
# SECONDS each, the references sampled over the very same windows.
# Usage: [PARTS="mp3 wav children wavhidden"] [SOURCE=programme|sine] \
#          bench/program-cpu.sh [BUILD_DIR] [SECONDS] [RUNS]
#        (defaults: all three parts, build, 60, 3)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
secs="${2:-60}"
runs="${3:-3}"
cores="${CORES:-10,11}"
parts="${PARTS:-mp3 wav children}"
signal="${SOURCE:-programme}"
part() { case " $parts " in *" $1 "*) return 0 ;; esac; return 1; }
program="$build/bin/corvelle"
floor="$build/bench/lamefloor"
for f in "$program" "$floor"; do [ -x "$f" ] || { echo "build first: $f missing" >&2; exit 2; }; done
. "$root/scripts/lib/session.sh"
session_begin

hz=$(getconf CLK_TCK)
# utime + stime of a process and all its threads, in clock ticks.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
pss() { awk '/^Pss:/ { print $2 }' "/proc/$1/smaps_rollup"; }
# Anonymous memory (heap, stacks, buffers), KiB: PSS also shares out the libraries' pages among
# whatever other processes map them at the moment, so it swings with the rest of the machine.
anon() { awk '/^Anonymous:/ { print $2 }' "/proc/$1/smaps_rollup"; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# ticks over one window -> CPU seconds per minute of audio
perminute() { awk -v t="$1" -v hz="$hz" -v s="$secs" 'BEGIN { printf "%.3f", t / hz * 60 / s }'; }

pulse_up "$work/pulse" studio_out studio_in
case "$signal" in
  programme) session_programme studio_out ;;
  sine)
    sox -n -r 44100 -c 2 -b 16 "$work/sine.wav" synth 20 sine 1000 vol 0.5 2>/dev/null
    ( while true; do paplay -d studio_out --latency-msec=100 "$work/sine.wav" 2>/dev/null || exit 0; done ) &
    pids+=($!) ;;
  *) echo "SOURCE is programme or sine" >&2; exit 2 ;;
esac
session_xvfb
monitor=studio_out.monitor

# Starts the program with the given [format] lines (loopback of the default sink, 44.1 kHz
# stereo, every hour scheduled, so it records from the start); sets $app.
start_program() { # name format-lines window:shown|hidden
  local name="$1"
  mkdir -p "$work/$name/config/Penmarrow" "$work/$name/data" "$work/$name/cache" "$work/$name/tmp"
  printf '[updates]\ncheckAtStartup=false\n[capture]\nbackend=0\n[format]\n%b\nsampleRate=44100\nchannels=2\n[output]\nfolder=%s\n' \
    "$2" "$work/$name/rec" >"$work/$name/config/Penmarrow/Corvelle.conf"
  XDG_CONFIG_HOME="$work/$name/config" XDG_DATA_HOME="$work/$name/data" \
    XDG_CACHE_HOME="$work/$name/cache" TMPDIR="$work/$name/tmp" \
    taskset -c "$cores" "$program" >"$work/$name.log" 2>&1 &
  app=$!
  pids+=("$app")
  window="$(xdotool search --sync --onlyvisible --pid "$app" --name '^Corvelle$' | head -n 1)"
  [ "$3" = hidden ] && xdotool windowunmap "$window"
  local _
  for _ in $(seq 200); do [ -n "$(ls "$work/$name/rec" 2>/dev/null | grep -v '\.json$')" ] && break; sleep 0.05; done
  [ -n "$(ls "$work/$name/rec" 2>/dev/null | grep -v '\.json$')" ] || { echo "$name: no recording started" >&2; cat "$work/$name.log" >&2; exit 1; }
}

stop_program() {
  kill "$app"
  wait "$app" 2>/dev/null || true
}

# Children of the program and of its threads.
children() { cat /proc/"$1"/task/*/children 2>/dev/null | tr -s ' \n' ' '; }

echo "== ${runs} x ${secs} s of audio (${signal}), 44100 Hz stereo, from a PulseAudio null-sink monitor, on cores ${cores} =="

col() { awk -v c="$1" '{ print $c }' "$work/$2.runs" | median; }

# 1. MP3, window unmapped.
if part mp3; then
start_program mp3 'codec=mp3\nbitrate=128' hidden
taskset -c "$cores" ffmpeg -nostdin -hide_banner -loglevel error -f pulse -sample_rate 44100 \
  -channels 2 -i "$monitor" -c:a libmp3lame -b:a 128k -y "$work/ffmpeg.mp3" 2>"$work/ffmpeg.log" &
ff=$!
pids+=("$ff")
mkfifo "$work/floor.pipe"
taskset -c "$cores" "$floor" <"$work/floor.pipe" >"$work/floor.mp3" &
lf=$!
pids+=("$lf")
taskset -c "$cores" parec -d "$monitor" --raw --rate=44100 --channels=2 --format=s16le \
  >"$work/floor.pipe" 2>/dev/null &
pr=$!
pids+=("$pr")
sleep 5 # start-up is not part of the figures
: >"$work/mp3.runs"
for run in $(seq "$runs"); do
  a0=$(ticks "$app"); f0=$(ticks "$ff"); p0=$(ticks "$pr"); l0=$(ticks "$lf")
  kids=""
  for _ in $(seq "$secs"); do sleep 1; kids="$kids$(children "$app")"; done
  a1=$(ticks "$app"); f1=$(ticks "$ff"); p1=$(ticks "$pr"); l1=$(ticks "$lf")
  echo "$(perminute $((a1 - a0))) $(perminute $((f1 - f0))) $(perminute $((p1 - p0 + l1 - l0))) $(pss "$app") $(pss "$ff") $(anon "$app") $(anon "$ff") ${kids:-none}" >>"$work/mp3.runs"
done
kill "$pr" "$ff"
wait "$pr" "$ff" "$lf" 2>/dev/null || true
stop_program
prog=$(col 1 mp3); ffm=$(col 2 mp3); flo=$(col 3 mp3); ppss=$(col 4 mp3); fpss=$(col 5 mp3)
puss=$(col 6 mp3); fuss=$(col 7 mp3)
echo "-- MP3 128k, window unmapped (per run: program ffmpeg floor cpu-s/min, program ffmpeg PSS KiB, program ffmpeg anonymous KiB, children)"
sed 's/^/   /' "$work/mp3.runs"
awk -v p="$prog" -v f="$ffm" -v l="$flo" -v pp="$ppss" -v fp="$fpss" -v pu="$puss" -v fu="$fuss" 'BEGIN {
  printf "program            %.3f cpu-s/min\n", p
  printf "ffmpeg -f pulse    %.3f cpu-s/min   program/ffmpeg %.2f (at most 0.6: %s)\n", f, p / f, p / f <= 0.6 ? "pass" : "FAIL"
  printf "parec + lamefloor  %.3f cpu-s/min   program/floor  %.2f (at most 1.1: %s)\n", l, p / l, p / l <= 1.1 ? "pass" : "FAIL"
  printf "PSS program %.1f MiB, ffmpeg %.1f MiB   ratio %.2f (at most 1: %s)\n", pp / 1024, fp / 1024, pp / fp, pp <= fp ? "pass" : "FAIL"
  printf "anonymous program %.1f MiB, ffmpeg %.1f MiB   ratio %.2f\n", pu / 1024, fu / 1024, pu / fu }'

fi

# 2. WAV, window shown (and, for part wavhidden, unmapped).
wav_part() { # name shown|hidden
start_program "$1" 'codec=wav' "$2"
taskset -c "$cores" parec -d "$monitor" --file-format=wav --rate=44100 --channels=2 \
  --format=s16le "$work/parec-$1.wav" 2>/dev/null &
pr=$!
pids+=("$pr")
sleep 5
: >"$work/$1.runs"
for run in $(seq "$runs"); do
  a0=$(ticks "$app"); p0=$(ticks "$pr")
  sleep "$secs"
  a1=$(ticks "$app"); p1=$(ticks "$pr")
  echo "$(perminute $((a1 - a0))) $(perminute $((p1 - p0)))" >>"$work/$1.runs"
done
kill "$pr"
wait "$pr" 2>/dev/null || true
stop_program
prog=$(col 1 "$1"); base=$(col 2 "$1")
echo "-- WAV, window $2 (per run: program parec cpu-s/min)"
sed 's/^/   /' "$work/$1.runs"
awk -v p="$prog" -v b="$base" 'BEGIN {
  printf "program            %.3f cpu-s/min\n", p
  printf "parec wav          %.3f cpu-s/min   program/parec  %.2f (at most 1.5: %s)\n", b, p / b, p / b <= 1.5 ? "pass" : "FAIL" }'
}
part wav && wav_part wav shown
part wavhidden && wav_part wavhidden hidden

# 3. No encoder process for the built-in writers.
if part children; then
echo "-- child processes while recording (5 s each)"
for c in mp3 ogg flac opus; do
  start_program "kids-$c" "codec=$c" hidden
  kids=""
  for _ in $(seq 10); do sleep 0.5; kids="$kids$(children "$app")"; done
  file=$(ls "$work/kids-$c/rec" | grep -v '\.json$' | head -n 1)
  printf '%-5s %-40s children: %s\n' "$c" "$file" "${kids:-none}"
  stop_program
done
fi
