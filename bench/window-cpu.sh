#!/usr/bin/env bash
# The program's own CPU while it records, with its window shown under a private X server and
# with it unmapped, in percent of one core, beside parec recording the same source as the
# baseline; and its resident memory at the end. ffmpeg children are not counted (the default codec is written by ffmpeg; pass a
# settings file with format/codec=wav to leave it out entirely).
# Usage: bench/window-cpu.sh [BUILD_DIR] [SECONDS]   (defaults: build, 60)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
secs="${2:-60}"
program="$build/bin/corvelle"
[ -x "$program" ] || { echo "build first: $program missing" >&2; exit 2; }
. "$root/scripts/lib/session.sh"
session_begin

hz=$(getconf CLK_TCK)
# utime + stime of one process, in clock ticks.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
percent() { awk -v t="$1" -v hz="$hz" -v s="$secs" 'BEGIN { printf "%.2f", 100 * t / hz / s }'; }

session_user
mkdir -p "$work/config/Penmarrow"
# Default settings but WAV, so the figure is the program's alone.
printf '[format]\ncodec=wav\n' >"$work/config/Penmarrow/Corvelle.conf"

pulse_up "$work/pulse" studio_out studio_in
session_programme studio_out
session_xvfb

"$program" >"$work/corvelle.log" 2>&1 &
app=$!
pids+=("$app")
window="$(xdotool search --sync --onlyvisible --pid "$app" --name '^Corvelle$' | head -n 1)"
sleep 5 # start-up and the first scheduler decision are not part of the figure

t0=$(ticks "$app"); sleep "$secs"; t1=$(ticks "$app")
shown=$((t1 - t0))
xdotool windowunmap "$window"
sleep 2
t0=$(ticks "$app"); sleep "$secs"; t1=$(ticks "$app")
hidden=$((t1 - t0))
rss=$(awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$app/status")
hwm=$(awk '/^VmHWM:/ { printf "%.1f", $2 / 1024 }' "/proc/$app/status")

parec -d studio_in --raw >/dev/null 2>&1 &
rec=$!
pids+=("$rec")
sleep 1
t0=$(ticks "$rec"); sleep "$secs"; t1=$(ticks "$rec")
baseline=$((t1 - t0))

echo "== ${secs} s each, WAV in the default format (44100 Hz mono) from a PulseAudio null-sink monitor =="
echo "corvelle, window shown:    $(percent "$shown") % of one core"
echo "corvelle, window unmapped: $(percent "$hidden") % of one core"
echo "parec (baseline):          $(percent "$baseline") % of one core"
echo "corvelle resident memory:  ${rss} MiB (peak ${hwm} MiB)"
