#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program started where Qt cannot bring up its platform (the portable folder
# without platforms/qwindows.dll), under Wine on Xvfb. A Windows program has no console,
# so the failure must be shown in a message box (Qt's own: it shows one where no console
# is attached, before its fatal message); once the box is closed the program prints its
# own line to the error output and ends with exit code 1, not Qt's abort.
#   windows-startup-failure.sh STAGE_DIR [SCREENSHOT.png]
set -euo pipefail
stage=$(cd "$1" && pwd)
shot=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
if [[ -z "${STARTUP_FAILURE_INSIDE_XVFB:-}" ]]; then
    export STARTUP_FAILURE_INSIDE_XVFB=1
    XVFB_SCREEN=1280x800x24 exec "$here/../scripts/with-xvfb.sh" bash "$0" "$@"
fi
export WINEPREFIX=${CVPLOT_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/cvplot-windows/wine}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
expected="cvplot: cannot open a display for the window; start the program in a graphical desktop session."
work=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
cp -r "$stage" "$work/program"
rm "$work/program/platforms/qwindows.dll"
mkdir -p "$(dirname "$WINEPREFIX")"
wineboot -i >/dev/null 2>&1
LANG=C.UTF-8 wine "$work/program/cvplot.exe" 2>"$work/stderr" &
pid=$!

box=""
for _ in $(seq 150); do
    box=$(xdotool search --onlyvisible --name '^cvplot$' 2>/dev/null | head -n1 || true)
    [[ -n "$box" ]] && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.2
done
if [[ -z "$box" ]]; then
    echo "FAIL: no message box appeared"
    tr -d '\r' <"$work/stderr" | tail -n 5
    exit 1
fi
echo "message box: $(xdotool getwindowgeometry "$box" | tr '\n' ' ')"
sleep 0.5
if [[ -n "$shot" ]]; then
    xwd -silent -id "$box" | python3 "$here/system/xwd-image.py" --png "$shot"
    echo "wrote $shot"
fi
# Still running while the box is up: the exit waits for the user.
kill -0 $pid 2>/dev/null || { echo "FAIL: the program ended while its box was up"; exit 1; }
# The box's one button, OK, centred at its foot.
read -r width height < <(xdotool getwindowgeometry "$box" |
    sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\)/\1 \2/p')
xdotool mousemove --window "$box" $((width / 2)) $((height - 20)) click 1
for _ in $(seq 100); do
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
done
if kill -0 $pid 2>/dev/null; then
    echo "FAIL: the program did not end after its box was closed"
    exit 1
fi
set +e
wait $pid
status=$?
set -e
line=$(tr -d '\r' <"$work/stderr" | grep -v -e wine32 -e multiarch -e 'dpkg --add' -e 'apt-get install' | tail -n 1)
fail=()
[[ $status -eq 1 ]] || fail+=("exit code $status, not 1")
[[ "$line" == "$expected" ]] || fail+=("error output's last line: $line")
if [[ ${#fail[@]} -gt 0 ]]; then
    echo "FAIL: ${fail[*]}"
    exit 1
fi
echo "ok: start-up failure shown in a message box, its line on the error output, exit code 1"
