#!/usr/bin/env bash
# demo.sh BUILD_DIR [--seats 3|4]
# One hand of landlord: the reference game server with robot seats on a free loopback port, the lobby stand-in
# with a launch file for one table, and the client it starts, in a real window when there is a display. With no
# display the client plays the hand automatically, writes a screenshot and the saved hand, and closes; the
# script prints where they are. Everything it started is stopped when the client ends or the script is
# interrupted. ORVANE_DEMO_OUT names the folder for the screenshot and the hand (default: a new one).
set -euo pipefail

build=$(cd "${1:?usage: demo.sh BUILD_DIR [--seats 3|4]}" && pwd)
shift
seats=4
while [ $# -gt 0 ]; do
    case $1 in
    --seats)
        seats=${2:-}
        [ "$seats" = 3 ] || [ "$seats" = 4 ] || { echo "demo: --seats takes 3 or 4" >&2; exit 2; }
        shift 2
        ;;
    *) echo "demo: unknown option $1" >&2; exit 2 ;;
    esac
done
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$build/bin

work=$(mktemp -d "${TMPDIR:-/tmp}/orvane-demo-XXXXXX")
server_pid="" lobby_pid="" client_pid=""
cleanup() {
    [ -n "$client_pid" ] && kill "$client_pid" 2>/dev/null
    [ -n "$lobby_pid" ] && kill "$lobby_pid" 2>/dev/null
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
    wait 2>/dev/null || true
    rm -rf "$work/run" "$work/lobby.in"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A registry and a socket folder of the demo's own: nothing of the user's configuration is touched.
export ORVANE_REGISTRY=$work/registry
export ORVANE_RUNTIME_DIR=$work/run
export ORVANE_CLIENT_LOG=$work/client.log
export PYTHONDONTWRITEBYTECODE=1
for control in Orvane OrvaneTable Vantrix Felto VynSock ParlioTalk Seating BrowserPane; do
    "$bin/regsvr" "$build/lib/lib$control.so" >/dev/null
done
"$bin/landlord" -RegServer

headless=0
turn=15 # seconds a seat has for its move
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    headless=1
    out=${ORVANE_DEMO_OUT:-$work}
    mkdir -p "$out"
    export ORVANE_DISPLAY=headless ORVANE_SOUND=off ORVANE_DEMO_DIR=$out
    turn=2
else
    export ORVANE_DISPLAY=${ORVANE_DISPLAY:-sdl}
fi

# The server says its port on its first line.
mkfifo "$work/server.out"
# ORVANE_DEMO_SEED, when set, seeds the deal (a test's hand, the same every time).
python3 "$root/tools/gameserver/main.py" --port 0 --settings "$root/config/protocol.conf" --robots fill \
    ${ORVANE_DEMO_SEED:+--seed "$ORVANE_DEMO_SEED"} >"$work/server.out" 2>"$work/server.log" &
server_pid=$!
exec 3<"$work/server.out"
read -r -t 20 _ port <&3 || { echo "demo: the game server did not start ($work/server.log)" >&2; exit 1; }
read -r -t 20 _ control <&3 || true

cat >"$work/launch" <<EOF
# one table of $seats: the local player and robot seats the server fills
player 1001 player 玩家 0 1 4 0
seats $seats
server 127.0.0.1 $port
mode play
subtype 2 3 1
room 1 $turn 33
level 100
levelname 新手
levelname 高手
dll $bin/landres01.dll
directory $bin
me player
EOF

# The lobby reads its commands from a pipe held open until the end.
mkfifo "$work/lobby.in"
exec 4<>"$work/lobby.in"
"$bin/lobby" "$work/launch" <&4 >"$work/lobby.out" 2>&1 &
lobby_pid=$!
for _ in $(seq 200); do
    client_pid=$(sed -n 's/^created pid \([0-9]*\)$/\1/p' "$work/lobby.out" | head -n1)
    [ -n "$client_pid" ] && break
    kill -0 "$lobby_pid" 2>/dev/null || break
    sleep 0.1
done
[ -n "$client_pid" ] || { echo "demo: the lobby did not start the client:" >&2; cat "$work/lobby.out" >&2; exit 1; }
echo "demo: server on 127.0.0.1:$port (control $control), client pid $client_pid, folder $work"
[ "$headless" = 1 ] && echo "demo: no display: the client plays the hand automatically"

# Until the client ends: closed by the user, or done with its automatic hand.
# (In the background: an interrupt reaches the script while it waits.)
tail --pid="$client_pid" -f /dev/null &
wait $!
client_pid=""
echo quit >&4

if [ "$headless" = 1 ]; then
    if [ ! -s "$out/table.png" ] || [ ! -s "$out/hand.lld" ]; then
        echo "demo: the automatic hand did not finish; see $work/client.log" >&2
        exit 1
    fi
    echo "demo: screenshot: $out/table.png"
    echo "demo: saved hand: $out/hand.lld"
fi
