#!/usr/bin/env bash
# Starts Corvelle under a private X server (with a tray host) and a private sound server that
# plays programme-like audio, with default settings, and saves PNGs of the main window while it
# records and of the scheduler dialog.
# Usage: scripts/screenshots.sh [BUILD_DIR] [OUT_DIR]   (defaults: build, docs)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
out="${2:-$root/docs}"
program="$build/bin/corvelle"
[ -x "$program" ] || { echo "build first: $program missing" >&2; exit 2; }
for tool in Xvfb trayer xdotool import sox paplay; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh --with-test-peers)" >&2; exit 2; }
done
. "$root/scripts/lib/session.sh"

session_begin
session_user
pulse_up "$work/pulse" studio_out studio_in
session_programme studio_out
session_xvfb
trayer --edge top --align right --widthtype pixel --width 120 --heighttype pixel --height 32 \
  --transparent false >/dev/null 2>&1 &
pids+=($!)

"$program" >"$work/corvelle.log" 2>&1 &
app=$!
pids+=("$app")
window="$(xdotool search --sync --onlyvisible --pid "$app" --name '^Corvelle$' | head -n 1)"
# Recording starts from the schedule right away; let the meters and the clock move.
sleep 6
mkdir -p "$out"
import -window "$window" "$out/mainwindow.png"

# Click the Scheduler button (Alt+H belongs to the Help menu as well).
xdotool mousemove --window "$window" 60 210 click 1
dialog=""
for _ in $(seq 100); do
  for w in $(xdotool search --onlyvisible --pid "$app" 2>/dev/null); do
    [ "$w" != "$window" ] && [ "$(xdotool getwindowname "$w")" = "Scheduler" ] && dialog="$w"
  done
  [ -n "$dialog" ] && break
  sleep 0.05
done
[ -n "$dialog" ] || { echo "the scheduler dialog did not open" >&2; exit 1; }
sleep 2
# The dialog's own window may not hold its pixels without a compositor: cut it from the screen.
eval "$(xdotool getwindowgeometry --shell "$dialog")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/scheduler.png"
echo "saved $out/mainwindow.png and $out/scheduler.png"
