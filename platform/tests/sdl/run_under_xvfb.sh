#!/usr/bin/env bash
# run_under_xvfb.sh TEST_BINARY [ARGS...]
# Starts a private Xvfb on a free display number, runs the test binary on it with the SDL2 display back-end,
# and stops the server afterwards, whatever the outcome. Exits with the test binary's status.
set -u

if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
    echo "run_under_xvfb: Xvfb and xdotool are needed (./run test installs them)" >&2
    exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/orvane-xvfb-XXXXXX")
xvfb_pid=""
cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Xvfb picks the display number itself and writes it to the pipe once it accepts connections. It also ends
# by itself when its last client leaves, so that a test killed with this script leaves no server behind.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -terminate 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
if ! read -r -t 30 number <"$work/display" || [ -z "$number" ]; then
    echo "run_under_xvfb: Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi

# No session bus: the input-method lookup must not start one. A UTF-8 locale lets the X input method give
# typed text beyond Latin-1.
env -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS DISPLAY=":$number" LC_ALL=C.UTF-8 ORVANE_DISPLAY=sdl \
    SDL_VIDEODRIVER=x11 "$@"
status=$?
exit $status
