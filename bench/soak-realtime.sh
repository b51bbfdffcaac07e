#!/usr/bin/env bash
# Leaves the program recording MP3 at 128 kbit/s from a private sound server, with a split every
# 5 minutes, for a long time in real time (default two hours), and samples it once a minute:
# resident memory, CPU of the program and of its ffmpeg children, open descriptors, threads and
# child processes. Writes OUT_DIR/soak.csv; bench/tools/plotsoak turns it into a PNG.
# Usage: bench/soak-realtime.sh [BUILD_DIR] [OUT_DIR] [SECONDS]   (defaults: build, soak-out, 7200)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
out="${2:-$root/soak-out}"
secs="${3:-7200}"
program="$build/bin/corvelle"
[ -x "$program" ] || { echo "build first: $program missing" >&2; exit 2; }
. "$root/scripts/lib/session.sh"
session_begin
mkdir -p "$out"

hz=$(getconf CLK_TCK)
session_user
mkdir -p "$work/config/Penmarrow"
cat >"$work/config/Penmarrow/Corvelle.conf" <<'EOF'
[format]
codec=mp3
bitrate=128
sampleRate=44100
channels=2
[output]
splitMinutes=5
alignToClock=true
[updates]
checkAtStartup=false
EOF

pulse_up "$work/pulse" studio_out studio_in
session_programme studio_out
session_xvfb

"$program" >"$work/corvelle.log" 2>&1 &
app=$!
pids+=("$app")
xdotool search --sync --onlyvisible --pid "$app" --name '^Corvelle$' >/dev/null

# utime+stime of the program; cutime+cstime (children it has reaped) plus the live children.
own_ticks() { awk '{ print $14 + $15 }' "/proc/$app/stat"; }
child_ticks() {
  local total reaped c
  reaped=$(awk '{ print $16 + $17 }' "/proc/$app/stat")
  total=$reaped
  for c in $(pgrep -P "$app" 2>/dev/null); do
    total=$((total + $(awk '{ print $14 + $15 }' "/proc/$c/stat" 2>/dev/null || echo 0)))
  done
  echo "$total"
}
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$app/status"; }

echo "minute,rss_kb,program_cpu_s,ffmpeg_cpu_s,fds,threads,children,files" >"$out/soak.csv"
start=$(date +%s)
for ((m = 0; ; m++)); do
  now=$(date +%s)
  kill -0 "$app" 2>/dev/null || { echo "the program ended early" >&2; tail "$work/corvelle.log" >&2; exit 1; }
  files=$(find "$XDG_DATA_HOME/Penmarrow/Corvelle/Log" -name '*.mp3' 2>/dev/null | wc -l)
  printf '%d,%d,%s,%s,%d,%d,%d,%d\n' "$m" "$(rss_kb)" \
    "$(awk -v t="$(own_ticks)" -v hz="$hz" 'BEGIN { printf "%.2f", t / hz }')" \
    "$(awk -v t="$(child_ticks)" -v hz="$hz" 'BEGIN { printf "%.2f", t / hz }')" \
    "$(ls "/proc/$app/fd" | wc -l)" "$(ls "/proc/$app/task" | wc -l)" \
    "$(pgrep -P "$app" | wc -l)" "$files" >>"$out/soak.csv"
  [ $((now - start)) -ge "$secs" ] && break
  wait_s=$((start + (m + 1) * 60 - $(date +%s)))
  [ "$wait_s" -gt 0 ] && sleep "$wait_s"
done
cp "$work/corvelle.log" "$out/corvelle.log"
echo "wrote $out/soak.csv ($m minutes)"
