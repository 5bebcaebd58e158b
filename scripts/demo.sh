#!/usr/bin/env bash
# demo.sh BUILD_DIR [--seats 3|4] [--pace MS] [--seed N]   (demo.sh --help says more)
# One hand of landlord: the reference game server with robot seats on a free loopback port, the lobby stand-in
# with a launch file for one table, and the client it starts in a real window. Without a display the script
# starts an X server of its own and plays the hand through the window as a person would (demo_drive.py),
# then leaves a screenshot and the saved hand. Everything it started is stopped when it ends, however it
# ends.
set -uo pipefail

usage() {
    cat <<'EOF'
usage: ./run demo [--seats 3|4] [--pace MS] [--seed N]

One hand of landlord against the reference server's robots, the client started by the lobby stand-in.
  --seats 3|4   seats at the table (default 4)
  --pace MS     milliseconds a robot waits before it acts (default 1200)
  --seed N      the deal (default: a new one every time)
With a display (DISPLAY or WAYLAND_DISPLAY) you play in the client's window. Without one the demo starts its
own X server (Xvfb) and plays the hand through the window with xdotool: 开始, the table's automatic play,
保存 with a file name typed into the save dialog, then 退出. It prints where the screenshot (table.png) and
the saved hand (hand.lld) are: in $ORVANE_DEMO_OUT when set, else in the demo's folder.
EOF
}

seats=4 pace=1200 seed=""
# Reads the options; exits 2 on a bad one.
read_options() {
    while [ $# -gt 0 ]; do
        case $1 in
        --seats) [ "${2:-}" = 3 ] || [ "${2:-}" = 4 ] || { echo "demo: --seats takes 3 or 4" >&2; exit 2; } ;;
        --pace) [[ "${2:-}" =~ ^[0-9]{1,6}$ ]] || { echo "demo: --pace takes milliseconds" >&2; exit 2; } ;;
        --seed) [[ "${2:-}" =~ ^[0-9]{1,9}$ ]] || { echo "demo: --seed takes a number" >&2; exit 2; } ;;
        *) echo "demo: unknown option $1 (./run demo --help)" >&2; exit 2 ;;
        esac
        case $1 in
        --seats) seats=$2 ;;
        --pace) pace=$2 ;;
        --seed) seed=$2 ;;
        esac
        shift 2
    done
}

case ${1:-} in
--help | -h) usage; exit 0 ;;
--check) shift; read_options "$@"; exit 0 ;; # the options alone, before anything is built
"") usage >&2; exit 2 ;;
esac
build=$(cd "$1" && pwd) || exit 2
shift
read_options "$@"
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$build/bin
[ -x "$bin/landlord" ] && [ -x "$bin/lobby" ] || { echo "demo: no client in $build (./run demo builds it)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/orvane-demo-XXXXXX")
pids=() # everything started, stopped at the end whether or not it is still running
client_pid=""
cleanup() {
    local pid
    for pid in "$client_pid" "${pids[@]}"; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null
    done
    rm -rf "$work/run" "$work/lobby.in" "$work/server.out" "$work/display"
    return 0
}
trap cleanup EXIT
trap 'exit 130' INT TERM
fail() {
    echo "demo: $*" >&2
    exit 1
}

# A registry and a socket folder of the demo's own: nothing of the user's configuration is touched.
export ORVANE_REGISTRY=$work/registry
export ORVANE_RUNTIME_DIR=$work/run
export ORVANE_CLIENT_LOG=$work/client.log
export PYTHONDONTWRITEBYTECODE=1
for control in Orvane OrvaneTable Vantrix Felto VynSock ParlioTalk Seating BrowserPane; do
    "$bin/regsvr" "$build/lib/lib$control.so" >/dev/null || fail "cannot register $control"
done
"$bin/landlord" -RegServer || fail "cannot register the client"

headless=0
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    headless=1
    out=${ORVANE_DEMO_OUT:-$work}
    mkdir -p "$out" || fail "cannot make $out"
    out=$(cd "$out" && pwd)
    command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v xwd >/dev/null ||
        fail "no display, and Xvfb, xdotool or xwd is missing (./run demo installs them)"
    # Xvfb picks a free display number and says it once it accepts connections.
    mkfifo "$work/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    pids+=($!)
    read -r -t 30 number <"$work/display" || fail "the X server did not start ($work/xvfb.log)"
    # No session bus or input method to look for; a UTF-8 locale for the text typed into the window.
    unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
    export DISPLAY=":$number" LC_ALL=C.UTF-8 SDL_VIDEODRIVER=x11 ORVANE_SOUND=off
fi
export ORVANE_DISPLAY=${ORVANE_DISPLAY:-sdl}

# The server says its ports on its first two lines.
mkfifo "$work/server.out"
python3 "$root/tools/gameserver/main.py" --port 0 --settings "$root/config/protocol.conf" --robots fill \
    --seats "$seats" --pace "$pace" ${seed:+--seed "$seed"} >"$work/server.out" 2>"$work/server.log" &
pids+=($!)
exec 3<"$work/server.out"
read -r -t 20 _ port <&3 || fail "the game server did not start ($work/server.log)"
read -r -t 20 _ control <&3 || fail "the game server did not start ($work/server.log)"

# The table as a lobby lists it: me at seat 0 of desk 1, and the robots the server seats beside me (its ids
# and names). The server is told my name too, so that everyone at the table sees it.
desk=1
{
    echo "# one table of $seats: the local player and the server's robots"
    echo "player 1001 player 玩家 0 $desk 4 0"
    for ((seat = 1; seat < seats; seat++)); do
        id=$((900000 + desk * 10 + seat))
        echo "player $id robot$id robot$((seat + 1)) $seat $desk 4 0"
    done
    cat <<EOF
seats $seats
server 127.0.0.1 $port
mode play
subtype 2 3 1
room $desk 15 33
level 100
levelname 新手
levelname 高手
dll $bin/landres01.dll
directory $bin
me player
EOF
} >"$work/launch"
python3 - "$control" <<'EOF' || fail "the game server's control did not answer"
import json, socket, sys
with socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=20) as s, s.makefile("rw") as f:
    f.write(json.dumps({"cmd": "person", "person": {"id": 1001, "username": "player", "nickname": "玩家",
                                                    "sex": 0}}) + "\n")
    f.flush()
    assert json.loads(f.readline())["ok"]
EOF

# The lobby reads its commands from a pipe held open until the end.
mkfifo "$work/lobby.in"
exec 4<>"$work/lobby.in"
"$bin/lobby" "$work/launch" <&4 >"$work/lobby.out" 2>&1 &
pids+=($!)
lobby_pid=$!
for _ in $(seq 200); do
    client_pid=$(sed -n 's/^created pid \([0-9]*\)$/\1/p' "$work/lobby.out" | head -n1)
    [ -n "$client_pid" ] && break
    kill -0 "$lobby_pid" 2>/dev/null || break
    sleep 0.1
done
[ -n "$client_pid" ] || { cat "$work/lobby.out" >&2; fail "the lobby did not start the client"; }
echo "demo: server on 127.0.0.1:$port (control $control), client pid $client_pid, folder $work"

if [ "$headless" = 1 ]; then
    echo "demo: no display: playing the hand through the window on X display $DISPLAY"
    python3 "$root/scripts/demo_drive.py" --pid "$client_pid" --control "$control" --desk "$desk" \
        --out "$out" >"$work/drive.log" 2>&1 &
    drive_pid=$!
    pids+=($drive_pid)
    wait "$drive_pid"
    status=$?
    # A client the driver could not see through to its end is stopped with the rest.
    [ "$status" = 0 ] || { cat "$work/drive.log" >&2; fail "the hand was not played through"; }
fi

# Until the client ends: closed by the user, or by the driver. (In the background: an interrupt reaches the
# script while it waits.)
tail --pid="$client_pid" -f /dev/null &
pids+=($!)
wait $!
client_pid=""
echo quit >&4

if [ "$headless" = 1 ]; then
    [ -s "$out/table.png" ] && [ -s "$out/hand.lld" ] || fail "no screenshot or saved hand; see $work/drive.log"
    echo "demo: screenshot: $out/table.png"
    echo "demo: saved hand: $out/hand.lld"
fi
exit 0
