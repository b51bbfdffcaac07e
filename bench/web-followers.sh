#!/usr/bin/env bash
# The web interface's cost in the real desktop program while it records (loopback of a private
# sound server, WAV, window offscreen):
#   1. CPU of FOLLOWERS clients following the live levels (curl -N on /api/levels, ten events a
#      second each): the program's CPU over SECONDS with them minus over SECONDS without, as a
#      share of one core.
#   2. Memory while one client downloads a BIG_MB file of the archive at full speed: resident
#      size before, after and at its peak (sampled every 20 ms, and the kernel's high-water mark).
# Usage: bench/web-followers.sh [BUILD_DIR] [SECONDS] [FOLLOWERS] [BIG_MB]
#        (defaults: build, 30, 50, 500)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
secs="${2:-30}"
followers="${3:-50}"
bigmb="${4:-500}"
program="$build/bin/corvelle"
[ -x "$program" ] || { echo "build first: $program missing" >&2; exit 2; }
for tool in curl pulseaudio paplay sox; do
  command -v "$tool" >/dev/null || { echo "$tool is needed" >&2; exit 2; }
done
. "$root/scripts/lib/session.sh"
session_begin
session_user

hz=$(getconf CLK_TCK)
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
hwm() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }

pulse_up "$work/pulse" studio_out studio_in
session_programme studio_out

password=followers
port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
hash=$(/usr/bin/python3 -c '
import base64, hashlib, os, sys
salt = os.urandom(16)
key = hashlib.pbkdf2_hmac("sha256", sys.argv[1].encode(), salt, 1000, 32)
print("pbkdf2-sha256$1000$%s$%s" % (base64.b64encode(salt).decode(), base64.b64encode(key).decode()))
' "$password")

# A big WAV in the archive before the program starts, so its catalogue lists it.
rec="$work/rec"
mkdir -p "$rec" "$XDG_CONFIG_HOME/Penmarrow"
big="$rec/20260101-000000.wav"
/usr/bin/python3 - "$big" "$bigmb" <<'PY'
import struct, sys
path, mb = sys.argv[1], int(sys.argv[2])
data = mb * 1024 * 1024 // 4 * 4
with open(path, "wb") as f:
    f.write(b"RIFF" + struct.pack("<I", 36 + data) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, 2, 44100, 44100 * 4, 4, 16) + b"data" + struct.pack("<I", data))
    block = bytes(range(256)) * 4096
    left = data
    while left:
        n = min(left, len(block)); f.write(block[:n]); left -= n
PY

cat >"$XDG_CONFIG_HOME/Penmarrow/Corvelle.conf" <<CONF
[capture]
backend=0
[format]
codec=wav
sampleRate=44100
channels=2
[output]
folder=$rec
[updates]
checkAtStartup=false
[web]
enabled=true
address=127.0.0.1
port=$port
passwordHash=$hash
CONF

QT_QPA_PLATFORM=offscreen "$program" >"$work/program.log" 2>&1 &
app=$!
pids+=("$app")
base="http://127.0.0.1:$port"
for _ in $(seq 200); do curl -sf -o /dev/null "$base/api/session" && break; sleep 0.05; done
curl -sf -o /dev/null "$base/api/session" || { echo "the web interface did not answer" >&2; cat "$work/program.log" >&2; exit 1; }
for _ in $(seq 200); do
  curl -sf -u "x:$password" "$base/api/status" | grep -q '"recording":true' && break
  sleep 0.05
done
sleep 2

window() { # -> CPU ticks of the program over $secs
  local a b
  a=$(ticks "$app"); sleep "$secs"; b=$(ticks "$app")
  echo $((b - a))
}

without=$(window)
curls=()
for _ in $(seq "$followers"); do
  curl -sN -u "x:$password" -o /dev/null "$base/api/levels" &
  curls+=($!)
  pids+=($!)
done
sleep 2
with=$(window)
events=$(curl -sN -u "x:$password" --max-time 2 "$base/api/levels" | grep -c '^data: ' || true)
alive=0
for c in "${curls[@]}"; do kill -0 "$c" 2>/dev/null && alive=$((alive + 1)); done
for c in "${curls[@]}"; do kill "$c" 2>/dev/null || true; done

awk -v a="$without" -v b="$with" -v hz="$hz" -v s="$secs" -v n="$followers" -v e="$events" -v alive="$alive" 'BEGIN {
  printf "levels: %d followers (%d still following at the end), %d events in 2 s to one more\n", n, alive, e
  printf "program CPU without followers: %.2f%% of a core\n", a / hz / s * 100
  printf "program CPU with followers:    %.2f%% of a core\n", b / hz / s * 100
  printf "followers cost:                %.2f%% of a core (bound 2%%)\n", (b - a) / hz / s * 100
}'

# 2. Memory while the big file is served.
id=$(curl -sf -u "x:$password" "$base/api/days/2026-01-01" | /usr/bin/python3 -c 'import json,sys; print(json.load(sys.stdin)["records"][0]["id"])')
before=$(rss "$app"); hwmBefore=$(hwm "$app")
peak=$before
curl -sf -u "x:$password" -o "$work/got.wav" "$base/api/records/$id/audio" &
dl=$!
pids+=("$dl")
while kill -0 "$dl" 2>/dev/null; do
  r=$(rss "$app"); [ "$r" -gt "$peak" ] && peak=$r
  sleep 0.02
done
wait "$dl"
after=$(rss "$app"); hwmAfter=$(hwm "$app")
cmp -s "$big" "$work/got.wav" && same=identical || same=DIFFERENT
awk -v b="$before" -v a="$after" -v p="$peak" -v h0="$hwmBefore" -v h1="$hwmAfter" -v mb="$bigmb" -v same="$same" 'BEGIN {
  printf "serving %d MB (%s): RSS before %.1f MB, after %.1f MB, peak %.1f MB; high-water mark %.1f -> %.1f MB\n",
    mb, same, b / 1024, a / 1024, p / 1024, h0 / 1024, h1 / 1024
}'
