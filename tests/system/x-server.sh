#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The X server every run under Xvfb gets (scripts/with-xvfb.sh):
# - a client that connects just as the previous one left is never refused: the system
#   tests start the program again and again, each time as the only client;
# - runs started together get displays of their own.
set -euo pipefail
with_xvfb="$(dirname "$0")/../../scripts/with-xvfb.sh"
status=0

# 500 clients one after another, each the only one: a server that resets when its last
# client leaves refuses some of them (about 1 in 40 on a 2-core machine).
refused=$("$with_xvfb" bash -c \
    'n=0; for _ in $(seq 500); do xdpyinfo >/dev/null 2>&1 || n=$((n + 1)); done; echo $n')
echo "clients refused: $refused of 500"
[[ $refused -eq 0 ]] || status=1

# Four runs at once, each holding its server while the others start.
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
pids=()
for i in 1 2 3 4; do
    "$with_xvfb" bash -c 'echo "$DISPLAY" >"$1"; sleep 2; xdpyinfo >/dev/null' _ "$out/$i" &
    pids+=($!)
done
for pid in "${pids[@]}"; do
    wait "$pid" || { echo "a run could not use its server"; status=1; }
done
displays=$(sort -u "$out"/*)
echo "displays for 4 runs at once:" $displays
[[ $(wc -l <<<"$displays") -eq 4 ]] || status=1
exit $status
