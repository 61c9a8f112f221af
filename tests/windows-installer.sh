#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Windows installer silently under Wine on Xvfb, as a user without
# administrator rights does, and checks what it leaves: the program and its DLLs in the
# user's own programs folder, the Start-menu entry "C-V特性" and the uninstaller. Then
# runs the installed program through the smoke run (例入力, 計算, 終了 with exit code 0)
# and uninstalls it again: the folder and the Start-menu entry must be gone.
#   windows-installer.sh SETUP.exe
# Uses a Wine prefix of its own, so that nothing a run leaves is found by the next.
set -euo pipefail
setup=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)

if [[ -z "${INSTALLER_INSIDE_XVFB:-}" ]]; then
    export INSTALLER_INSIDE_XVFB=1
    XVFB_SCREEN=1280x800x24 exec "$here/../scripts/with-xvfb.sh" bash "$0" "$@"
fi

prefix=$(mktemp -d)
export WINEPREFIX=$prefix/wine CVPLOT_WINEPREFIX=$prefix/wine
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2>/dev/null || true; rm -rf "$prefix"' EXIT
wineboot -i >/dev/null 2>&1

user_dir=$WINEPREFIX/drive_c/users/$(id -un)
installed=$user_dir/AppData/Local/Programs/cvplot
start_menu=$user_dir/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/C-V特性
status=0
check() { # description test...
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; status=1; fi
}

wine "$setup" /S
wineserver -w
check "the program in the user's programs folder" test -f "$installed/cvplot.exe"
check "its Qt, platform plugin and style" test -f "$installed/Qt6Widgets.dll" \
    -a -f "$installed/platforms/qwindows.dll" -a -f "$installed/styles/qwindowsvistastyle.dll"
check "the uninstaller" test -f "$installed/uninstall.exe"
check "the Start-menu entry C-V特性, and one to uninstall" \
    test -f "$start_menu/C-V特性.lnk" -a -f "$start_menu/Uninstall.lnk"
check "no administrator's folder used" test ! -e "$WINEPREFIX/drive_c/Program Files/cvplot"
# The entry in the user's own list of installed programs (HKEY_CURRENT_USER), named in
# Japanese: Wine writes the registry out once its server ends, escaping non-ASCII text.
uninstall_entry() {
    grep -A12 -F '[Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\cvplot]' \
        "$WINEPREFIX/user.reg" 2>/dev/null
}
check "the uninstall entry C-V特性 for this user" \
    grep -qF '"DisplayName"="C-V\x7279\x6027"' <(uninstall_entry)
[[ $status -eq 0 ]] || exit 1

bash "$here/windows-smoke.sh" "$installed/cvplot.exe" || status=1

# _?= runs the uninstaller in place, so that it ends only once it is done.
wine "$installed/uninstall.exe" /S "_?=$(winepath -w "$installed")"
wineserver -w
check "the program removed" test ! -e "$installed/cvplot.exe"
check "the Start-menu entry removed" test ! -e "$start_menu/C-V特性.lnk"
check "the uninstall entry removed" test -z "$(uninstall_entry)"
exit $status
