#!/bin/sh
# run_on_screen.sh WIDTHxHEIGHT COMMAND...: runs COMMAND on an X server of its
# own with a screen of that size at 96 dpi, the display chosen by the server.
set -eu
size=$1
shift
fifo=$(mktemp -u "${TMPDIR:-/tmp}/zorvane-screen-XXXXXX")
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 "${size}x24" -dpi 96 -nolisten tcp 3>"$fifo" 2>/dev/null &
server=$!
read -r display <"$fifo"
rm -f "$fifo"
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true' EXIT
DISPLAY=":$display" "$@"
