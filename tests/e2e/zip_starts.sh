#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zettlon contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# The portable Windows build as a user gets it: unpacked into a folder whose
# name has a blank and an umlaut, it holds exactly what it needs and starts
# under wine, in a fresh wine prefix, to its main window.
#   zip_starts.sh ZIP
set -euo pipefail
zip=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
. "$here/x11.sh"
cleanup() {
    [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
    WINEPREFIX="$work/prefix" "$(command -v wineserver || echo /usr/lib/wine/wineserver)" -k 2>/dev/null || true
    stop_desktop
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

folder="$work/Zettlon für Schulen"
mkdir -p "$folder"
(cd "$folder" && unzip -q "$zip")
top=$(basename "$zip" .zip)
expected="$top/
$top/Qt6Core.dll
$top/Qt6Gui.dll
$top/Qt6Widgets.dll
$top/fonts/
$top/fonts/FreeSans.ttf
$top/fonts/ms_sans_serif.ttf
$top/libgcc_s_seh-1.dll
$top/libstdc++-6.dll
$top/libwinpthread-1.dll
$top/platforms/
$top/platforms/qwindows.dll
$top/styles/
$top/styles/qwindowsvistastyle.dll
$top/translations/
$top/translations/qtbase_de.qm
$top/zettlon.exe"
actual=$(cd "$folder" && find "$top" -mindepth 0 \( -type d -printf '%p/\n' -o -printf '%p\n' \) | LC_ALL=C sort)
[ "$actual" = "$(LC_ALL=C sort <<<"$expected")" ] || fail "the zip holds:
$actual"

start_desktop || fail "no X server with a window manager"
export WINEPREFIX="$work/prefix"
"$here/../../tools/wine-run" "$folder/$top/zettlon.exe" >"$work/zettlon.log" 2>&1 &
app=$!
# A fresh wine prefix is made first: that takes a while.
wait_main_window 120 >/dev/null || { cat "$work/zettlon.log"; fail "no main window"; }
echo "zip: zettlon.exe started to its main window from \"$folder\""
