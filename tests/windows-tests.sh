#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the cross-built Windows tests under Wine, with Qt's windows platform on an Xvfb
# screen of 1920 x 1080 (the screen the window tests expect), from a copy of the
# portable folder (its DLLs, plugins and qt.conf) with the tests and Qt's test library
# added. Prints, per test program, how many tests ran, passed, failed and were skipped.
#   windows-tests.sh TESTS_DIR STAGE_DIR [TEST...]
# Qt's offscreen platform is of no use here: on Windows it reads fonts from Qt's own
# folder only, not the system's, so it would test none of the fonts the program uses.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [[ -z "${WINDOWS_TESTS_INSIDE_XVFB:-}" ]]; then
    export WINDOWS_TESTS_INSIDE_XVFB=1
    XVFB_SCREEN=1920x1080x24 exec "$here/../scripts/with-xvfb.sh" bash "$0" "$@"
fi
tests=$(cd "$1" && pwd)
stage=$(cd "$2" && pwd)
shift 2
qt=$(bash "$here/../scripts/windows-qt.sh")
export WINEPREFIX=${CVPLOT_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/cvplot-windows/wine}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine hands no QT_* variable of the Linux environment to a Windows program (it keeps
# them for Linux's Qt); WINEQT_X reaches the program as QT_X. Without this QtTest writes
# its results to the debugger's channel, not to the output.
export WINEQT_FORCE_STDERR_LOGGING=1
run=$tests/run
rm -rf "$run"
cp -r "$stage" "$run"
cp "$qt/bin/Qt6Test.dll" "$run/"
if [[ $# -eq 0 ]]; then
    set -- calc_tests toolkit_tests fit_tests measured_table_tests fonts_tests FormLayoutTest \
        FormCommandsTest ChartTest ChartWindowTest ChartPictureTest ChartMeasuredTest \
        MeasurementTest
fi
mkdir -p "$(dirname "$WINEPREFIX")"
wineboot -i >/dev/null 2>&1
# A crash ends the test program with its report on the output, not in a dialog that
# waits for a click.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    >/dev/null 2>&1
failed=()
summary=()
for name in "$@"; do
    cp "$tests/$name.exe" "$run/"
    echo "== $name"
    log=$run/$name.log
    set +e
    (cd "$run" && timeout 600 wine "$name.exe" 2>&1) | tr -d '\r' |
        grep -Ev '^(it looks like wine32|multiarch needs|execute "dpkg|apt-get install wine32)' |
        tee "$log"
    status=${PIPESTATUS[0]}
    set -e
    # GoogleTest: "[==========] N tests ... ran.", "[  PASSED  ] N", "[  SKIPPED ] N",
    # "N FAILED TESTS"; QtTest: "Totals: P passed, F failed, S skipped, ...".
    if totals=$(grep -E '^Totals: ' "$log" | tail -n1) && [[ -n $totals ]]; then
        read -r p f s < <(sed -E 's/^Totals: ([0-9]+) passed, ([0-9]+) failed, ([0-9]+) skipped.*/\1 \2 \3/' <<<"$totals")
        line="$name: $((p + f + s)) ran, $p passed, $f failed, $s skipped"
    elif ran=$(sed -nE 's/^\[==========\] ([0-9]+) tests? from .* ran\..*/\1/p' "$log") && [[ -n $ran ]]; then
        p=$(sed -nE 's/^\[  PASSED  \] ([0-9]+) tests?\..*/\1/p' "$log")
        s=$(sed -nE 's/^\[  SKIPPED \] ([0-9]+) tests?, listed below:.*/\1/p' "$log")
        f=$(sed -nE 's/^ ?([0-9]+) FAILED TESTS?.*/\1/p' "$log")
        line="$name: $ran ran, ${p:-0} passed, ${f:-0} failed, ${s:-0} skipped"
    else
        # A program that reports nothing has tested nothing.
        line="$name: no results (exit code $status)"
        status=1
    fi
    summary+=("$line")
    if [[ $status -ne 0 ]]; then
        failed+=("$name")
    fi
done
wineserver -k 2>/dev/null || true
echo "== under Wine ($(wine --version 2>/dev/null))"
printf '%s\n' "${summary[@]}"
if [[ ${#failed[@]} -gt 0 ]]; then
    echo "failed under Wine: ${failed[*]}"
    exit 1
fi
echo "all Windows tests passed under Wine"
