#!/usr/bin/env bash
# Starts Corvelle under a private X server (with a tray host) and a private sound server that
# plays programme-like audio, with default settings, and saves PNGs of the main window while it
# records, of the scheduler dialog, of the archive browser over a few days of recordings, of
# each settings page and of the about box; then, with the language set to German, of the main
# window and the settings' Recording page once more.
# Usage: scripts/screenshots.sh [BUILD_DIR] [OUT_DIR]   (defaults: build, docs)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
out="${2:-$root/docs}"
program="$build/bin/corvelle"
[ -x "$program" ] || { echo "build first: $program missing" >&2; exit 2; }
for tool in Xvfb trayer xdotool import sox paplay ffmpeg python3; do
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

# A few days of hourly recordings in the default folder, catalogued as the recorder leaves
# them. Each file holds a minute of programme, the catalogue the full hour it stood for.
log="$XDG_DATA_HOME/Penmarrow/Corvelle/Log"
mkdir -p "$log"
ffmpeg -nostdin -loglevel error -stream_loop 2 -i "$work/signal.wav" -t 60 -ac 1 -b:a 64k "$work/minute.mp3"
python3 - "$log" "$work/minute.mp3" <<'PY'
import datetime, json, os, shutil, sys
folder, sample = sys.argv[1], sys.argv[2]
now = datetime.datetime.now().replace(minute=0, second=0, microsecond=0)
start = (now - datetime.timedelta(days=2)).replace(hour=0)
records = []
while start < now:
    name = start.strftime("%Y%m%d-%H%M%S") + ".mp3"
    shutil.copyfile(sample, os.path.join(folder, name))
    records.append({"bytes": os.path.getsize(sample), "durationMs": 3600000, "file": name,
                    "start": start.strftime("%Y-%m-%dT%H:%M:%S")})
    start += datetime.timedelta(hours=1)
with open(os.path.join(folder, "records.json"), "w") as f:
    json.dump(records, f)
PY

"$program" >"$work/corvelle.log" 2>&1 &
app=$!
pids+=("$app")
window="$(xdotool search --sync --onlyvisible --pid "$app" --name '^Corvelle$' | head -n 1)"
# Recording starts from the schedule right away; let the meters and the clock move.
sleep 6
mkdir -p "$out"
import -window "$window" "$out/mainwindow.png"

# The dialog by its title among the program's windows (a name search also matches others).
find_dialog() {
  local title="$1" found="" w
  for _ in $(seq 100); do
    for w in $(xdotool search --onlyvisible --pid "$app" 2>/dev/null); do
      [ "$w" != "$window" ] && [ "$(xdotool getwindowname "$w")" = "$title" ] && found="$w"
    done
    [ -n "$found" ] && break
    sleep 0.05
  done
  [ -n "$found" ] || { echo "the $title dialog did not open" >&2; exit 1; }
  echo "$found"
}
# The dialog's own window may not hold its pixels without a compositor: cut it from the screen.
shoot() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$2"
}

# Without a window manager the keyboard follows the pointer: point into the window, then type.
keys() {
  local w="$1"
  shift
  xdotool mousemove --window "$w" 40 60
  sleep 0.2
  xdotool key "$@"
}

# Click the Scheduler button (Alt+H belongs to the Help menu as well).
xdotool mousemove --window "$window" 60 210 click 1
dialog="$(find_dialog Scheduler)"
sleep 2
shoot "$dialog" "$out/scheduler.png"
xdotool key Escape
sleep 0.5

# The Archive button, then the oldest recording played by a double click on its row.
xdotool mousemove --window "$window" 175 210 click 1
dialog="$(find_dialog Archive)"
sleep 1
xdotool mousemove --window "$dialog" 120 150 click --repeat 2 --delay 80 1
sleep 4
shoot "$dialog" "$out/archive.png"
keys "$dialog" Escape
sleep 0.5

# The settings dialog from its menu entry, one picture per page (Ctrl+Tab turns the page).
pages=(recording output triggers alerts general)
# A menu of the menu bar by a click on its title (x in the window), then its entry by its key.
menu_entry() {
  xdotool mousemove --window "$window" "$1" 8 click 1
  sleep 0.4
  xdotool key "$2"
}
# Title and menu key of the settings dialog in the language shown.
open_settings() {
  menu_entry 30 "$2"
  find_dialog "$1"
}
dialog="$(open_settings Settings s)"
sleep 1
for page in "${pages[@]}"; do
  shoot "$dialog" "$out/settings-$page.png"
  keys "$dialog" ctrl+Tab
  sleep 0.5
done
keys "$dialog" Escape
sleep 0.5

# The about box from the Help menu.
menu_entry 88 a
dialog="$(find_dialog "About Corvelle")"
sleep 1
shoot "$dialog" "$out/about.png"
keys "$dialog" Escape
sleep 0.5

# Once more with general/language set to German: the main window and the Recording page.
kill "$app"
wait "$app" 2>/dev/null || true
conf="$XDG_CONFIG_HOME/Penmarrow/Corvelle.conf"
mkdir -p "$(dirname "$conf")"
python3 - "$conf" <<'PY'
import configparser, sys
path = sys.argv[1]
c = configparser.RawConfigParser()
c.optionxform = str
c.read(path)
# The store writes its "general" group as [%General] (a plain [General] means no group).
if not c.has_section("%General"):
    c.add_section("%General")
c.set("%General", "language", "de")
with open(path, "w") as f:
    c.write(f, space_around_delimiters=False)
PY
"$program" >"$work/corvelle-de.log" 2>&1 &
app=$!
pids+=("$app")
window="$(xdotool search --sync --onlyvisible --pid "$app" --name '^Corvelle$' | head -n 1)"
sleep 4
import -window "$window" "$out/mainwindow-de.png"
dialog="$(open_settings Einstellungen e)"
sleep 1
shoot "$dialog" "$out/settings-recording-de.png"
echo "saved in $out: mainwindow, scheduler, archive, settings-{${pages[*]}}, about, mainwindow-de and settings-recording-de (.png)"
