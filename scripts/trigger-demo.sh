#!/usr/bin/env bash
# Shows the serial text trigger in the running program: a pty pair stands for the studio
# device, the settings file names its near end, "REC ON" written to the far end starts a
# recording and "REC OFF" stops it after a 3 s run-on. Prints the times and the file made.
# Usage: scripts/trigger-demo.sh   (after a build; needs the test peers installed)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
. "$root/scripts/lib/session.sh"
session_begin
session_user
pulse_up "$work/pulse" studio_out studio_in
session_programme studio_out
session_xvfb
socat pty,raw,echo=0,link="$work/ttyNear" pty,raw,echo=0,link="$work/ttyFar" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -e "$work/ttyFar" ] && break; sleep 0.05; done
mkdir -p "$XDG_CONFIG_HOME/Penmarrow"
cat > "$XDG_CONFIG_HOME/Penmarrow/Corvelle.conf" <<CONF
[state]
auto=false
[trigger]
kind=2
serialPort=$work/ttyNear
holdSeconds=3
CONF
"$root/build/bin/corvelle" >"$work/corvelle.log" 2>&1 &
app=$!
pids+=("$app")
xdotool search --sync --onlyvisible --pid "$app" --name '^Corvelle$' >/dev/null
sleep 2
exec 5>"$work/ttyFar"
date +%T.%N | cut -c1-12 | sed 's/^/write REC ON   at /'
printf 'REC ON\n' >&5
sleep 4
date +%T.%N | cut -c1-12 | sed 's/^/write REC OFF  at /'
printf 'REC OFF\n' >&5
sleep 5
exec 5>&-
# Exit through the menu so that the log is written out.
win="$(xdotool search --onlyvisible --pid "$app" --name '^Corvelle$' | head -n1)"

xdotool mousemove --window "$win" 33 8 click 1; sleep 0.5; xdotool key Up Return
sleep 1; xdotool key Return 2>/dev/null || true
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
echo "--- settings after the run:"; grep -A3 '^\[trigger\]' "$XDG_CONFIG_HOME/Penmarrow/Corvelle.conf"
echo "--- recordings:"; ls -la "$XDG_DATA_HOME/Penmarrow/Corvelle/Log" 2>/dev/null
echo "--- length of each recording (4 s on, then the 3 s run-on: about 7 s):"
for f in "$XDG_DATA_HOME"/Penmarrow/Corvelle/Log/*.mp3; do ffprobe -v error -show_entries format=duration -of csv=p=0 "$f"; done
