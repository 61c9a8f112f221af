#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command against an X server of its own: Xvfb at the size and depth given by
# XVFB_SCREEN (a desktop's 1920x1080x24 unless set), on a free display it picks itself,
# kept alive between clients (-noreset).
# - The server claims its display number itself (-displayfd): two runs started at once
#   can never share one, as they can when a wrapper looks for a free number first.
# - Without -noreset the server resets whenever its last client leaves. A program
#   started during that reset cannot connect at all ("could not connect to display"),
#   and one started after it waits for GLX, fonts and keymap to reload, which would
#   also put the server's time into start-up figures.
#   with-xvfb.sh command [args...]
set -euo pipefail
if [ $# -eq 0 ]; then
    echo "usage: $0 command [args...]" >&2
    exit 2
fi
SIZE=${XVFB_SCREEN:-1920x1080x24}
displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 "$SIZE" -noreset -nolisten tcp 3>"$displayfile" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$displayfile"' EXIT
for _ in $(seq 200); do
    [ -s "$displayfile" ] && break
    if ! kill -0 "$server" 2>/dev/null; then
        echo "$0: Xvfb did not start" >&2
        exit 1
    fi
    sleep 0.05
done
display=$(head -n1 "$displayfile")
if [ -z "$display" ]; then
    echo "$0: Xvfb named no display" >&2
    exit 1
fi
DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$@"
