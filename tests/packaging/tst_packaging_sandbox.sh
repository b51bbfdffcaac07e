#!/bin/bash
# corvelled under the system-call filters of the units' MemoryDenyWriteExecute= and
# RestrictAddressFamilies=: it records an internet stream (through its ffmpeg child) with the
# built-in MP3 writer, serves the web interface and stops in order. A library that generates
# code at run time, or a socket of another family, fails here before it fails a service.
# Arguments: BUILD_DIR UNITSANDBOX
set -u
build=$1
sandbox=$2
here=$(dirname "$0")
. "$here/checks.sh"

work=$(mktemp -d)
ffmpeg_pid=
daemon_pid=
cleanup() {
    [ -n "$daemon_pid" ] && kill -KILL "$daemon_pid" 2>/dev/null
    [ -n "$ffmpeg_pid" ] && kill -KILL "$ffmpeg_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# The filters themselves: writable and executable memory and a netlink socket are refused.
probe='
import ctypes, socket
libc = ctypes.CDLL(None, use_errno=True)
libc.mmap.restype = ctypes.c_void_p
p = libc.mmap(None, 4096, 7, 0x22, -1, 0)
print("wx", "refused" if p in (None, 2**64 - 1, -1) else "granted")
try:
    socket.socket(socket.AF_NETLINK, socket.SOCK_RAW, 0)
    print("netlink granted")
except OSError:
    print("netlink refused")
socket.socket(socket.AF_INET6, socket.SOCK_STREAM)
print("inet6 granted")
'
"$sandbox" true
rc=$?
if [ $rc -eq 77 ]; then
    echo "SKIP   : the filters cannot be made here"
    exit 77
fi
out=$("$sandbox" /usr/bin/python3 -c "$probe" 2>&1)
if [ "$out" = $'wx refused\nnetlink refused\ninet6 granted' ]; then
    pass "filters refuse W+X memory and netlink sockets, allow IP"
else
    fail "filters refuse W+X memory and netlink sockets, allow IP" "$out"
fi

# An ephemeral port for the stream; ffmpeg serves one listener, so readiness is read from the
# kernel's table of listening sockets rather than by connecting.
port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
ffmpeg -nostdin -loglevel error -re -f lavfi -i sine=f=1000:r=44100 -t 60 -c:a libmp3lame \
    -b:a 128k -f mp3 -listen 1 "http://127.0.0.1:$port/live" >"$work/ffmpeg.log" 2>&1 &
ffmpeg_pid=$!
hexport=$(printf '%04X' "$port")
listening() { grep -q "^ *[0-9]*: 0100007F:$hexport 00000000:0000 0A" /proc/net/tcp; }
deadline=$((SECONDS + 10))
until listening || [ $SECONDS -ge $deadline ]; do sleep 0.05; done
listening || { fail "ffmpeg serves the stream" "$(cat "$work/ffmpeg.log")"; finish; exit; }

home=$work/home
mkdir -p "$home/.config/Penmarrow" "$work/run"
chmod 700 "$work/run"
cat >"$home/.config/Penmarrow/Corvelle.conf" <<CONF
[capture]
backend=2
streamUrl=http://127.0.0.1:$port/live
[format]
codec=mp3
[output]
folder=$work/rec
[updates]
checkAtStartup=false
[web]
enabled=true
address=127.0.0.1
port=0
CONF
HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
    XDG_STATE_HOME=$home/.local/state XDG_RUNTIME_DIR=$work/run \
    "$sandbox" "$build/bin/corvelled" >"$work/daemon.log" 2>&1 &
daemon_pid=$!

recorded() { [ -n "$(find "$work/rec" -name '*.mp3' -size +8k 2>/dev/null)" ]; }
deadline=$((SECONDS + 20))
until recorded || [ $SECONDS -ge $deadline ] || ! kill -0 "$daemon_pid" 2>/dev/null; do
    sleep 0.1
done
if recorded; then pass "records the stream under the filters"; else fail "records the stream under the filters" "$(cat "$work/daemon.log")"; fi
if grep -q '^Seccomp:[[:space:]]*2' "/proc/$daemon_pid/status" 2>/dev/null; then
    pass "the filters are on the program"
else
    fail "the filters are on the program"
fi

url=$(grep -o 'http://127\.0\.0\.1:[0-9]*/' "$work/daemon.log" | head -1)
code=$(curl -s -o /dev/null -w '%{http_code}' --max-time 5 "${url}login")
if [ -n "$url" ] && [ "$code" = 200 ]; then pass "web interface answers"; else fail "web interface answers" "url '$url', status $code"; fi

kill -TERM "$daemon_pid"
deadline=$((SECONDS + 20))
while kill -0 "$daemon_pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
if kill -0 "$daemon_pid" 2>/dev/null; then
    fail "stops on SIGTERM" "$(cat "$work/daemon.log")"
else
    wait "$daemon_pid"
    rc=$?
    daemon_pid=
    if [ $rc -eq 0 ] && grep -q 'Saved .*\.mp3' "$work/daemon.log"; then
        pass "stops in order on SIGTERM"
    else
        fail "stops in order on SIGTERM (exit $rc)" "$(cat "$work/daemon.log")"
    fi
fi

finish
