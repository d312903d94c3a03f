#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zettlon contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# The installer as a school's IT uses it, under wine: installed silently, it
# puts exactly the bundle's files into Program Files\Zettlon, a Start menu
# entry with the icon and an uninstall entry with the version; the installed
# zettlon.exe starts to its main window; removed silently, it leaves nothing
# behind. A newer version installed over it replaces it, an older one is
# refused, the same one built anew is no second installation.
# The uninstall entry names the project's web address and the installed size.
#   msi_installs.sh MSI BUNDLE ICON VERSION HOMEPAGE
# BUNDLE, ICON, VERSION and HOMEPAGE are what MSI was made from; the newer
# version is made from them here. Runs in the build's wine prefix (WINEPREFIX
# overrides).
set -euo pipefail
msi=$(readlink -f "$1") bundle=$(readlink -f "$2") icon=$(readlink -f "$3") version=$4 homepage=$5
here=$(cd "$(dirname "$0")" && pwd)
tools=$here/../../tools
work=$(mktemp -d "${TMPDIR:-/tmp}/zettlon-XXXXXX") # no "." in its name
# shellcheck source=x11.sh
. "$here/x11.sh"
# The program is not in the build: the build's measures come by name.
: "${ZETTLON_DESIGN:?names the zettlon-design.sh of the build}"
load_design || exit 1
export WINEPREFIX=${WINEPREFIX:-$(dirname "$msi")/wineprefix}
# No menu entries on the host for the Start menu entry.
export WINEDLLOVERRIDES="winemenubuilder.exe=d"
wine="$tools/wine-run"
# A wine server that ran without a display opens no windows: the one of an
# earlier test ends first.
"$wine" wineserver -k 2>/dev/null || true
"$wine" wineserver -w || true
cleanup() {
    [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
    "$wine" wineserver -k 2>/dev/null || true
    "$wine" wineserver -w 2>/dev/null || true
    stop_desktop
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
windows_path() { local p="Z:$1"; echo "${p//\//\\}"; }

c=$WINEPREFIX/drive_c
installed="$c/Program Files/Zettlon"
# Windows puts an entry for all users into ProgramData's Start menu; wine puts
# it into the user's.
menus=("$c/ProgramData/Microsoft/Windows/Start Menu/Programs" "$c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs")
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'

msiexec() { # /i or /x, MSI; fails unless msiexec succeeds
    "$wine" msiexec "$1" "$(windows_path "$2")" /qn /l*v "$(windows_path "$work/msiexec.log")" ||
        { tail -n 30 "$work/msiexec.log" 2>/dev/null | tr -d "\0" || true; return 1; }
}
# The uninstall entries named Zettlon, as "product code version" lines.
entries() {
    "$wine" reg query "$uninstall_key" /s 2>/dev/null | tr -d '\r' | awk '
        /^HKEY_/ { key = $0; sub(/.*\\/, "", key); name = ""; version = "" }
        $1 == "DisplayName" { name = $3 }
        $1 == "DisplayVersion" { version = $3 }
        name == "Zettlon" && version != "" { print key, version; name = "" }'
}
start_menu_entries() { find "${menus[@]}" -maxdepth 1 -iname 'Zettlon*.lnk' 2>/dev/null || true; }

installed_as() { # version: exactly one installation of that version
    [ -d "$installed" ] || fail "nothing in Program Files\\Zettlon"
    diff -r "$bundle" "$installed" >"$work/diff" || { cat "$work/diff"; fail "Program Files\\Zettlon is not the bundle"; }
    local lnk product entries_found auswertung
    entries_found=$(start_menu_entries)
    [ "$(grep -c . <<<"$entries_found")" -eq 2 ] || fail "Start menu entries: ${entries_found:-none}"
    # Zettlon's own, and one of Zettlon Auswertung beside it.
    lnk=$(grep '/Zettlon.lnk$' <<<"$entries_found") || fail "no Start menu entry Zettlon: $entries_found"
    auswertung=$(grep '/Zettlon Auswertung.lnk$' <<<"$entries_found") ||
        fail "no Start menu entry Zettlon Auswertung: $entries_found"
    { strings "$auswertung"; strings -el "$auswertung"; } >"$work/lnk"
    grep -q -x 'C:\\Program Files\\Zettlon\\zettlon-auswertung.exe' "$work/lnk" ||
        fail "the Start menu entry Zettlon Auswertung does not start zettlon-auswertung.exe"
    # A shortcut holds its paths in 8-bit or UTF-16 strings.
    { strings "$lnk"; strings -el "$lnk"; } >"$work/lnk"
    grep -q -x 'C:\\Program Files\\Zettlon\\zettlon.exe' "$work/lnk" || fail "the Start menu entry does not start zettlon.exe"
    product=$(entries)
    [ "$(grep -c . <<<"$product")" -eq 1 ] || fail "uninstall entries: ${product:-none}"
    [ "${product#* }" = "$1" ] || fail "the uninstall entry says version ${product#* }, not $1"
    # The entry's icon, which the Start menu entry and the uninstall entry show.
    cmp -s "$icon" "$c/windows/Installer/${product%% *}/zettlon.ico" || fail "the installed icon is not Zettlon's"
    # The web address and the size in KiB of the files installed.
    local values kib
    values=$("$wine" reg query "$uninstall_key\\${product%% *}" | tr -d '\r' | iconv -f UTF-8 -t UTF-8 -c)
    for name in URLInfoAbout HelpLink; do
        grep -qE "^ +$name +REG_SZ +${homepage//./\\.}\$" <<<"$values" || fail "the uninstall entry's $name is not $homepage: $values"
    done
    kib=$(( ($(find "$installed" -type f -printf '%s\n' | awk '{ b += $1 } END { printf "%d", b }') + 1023) / 1024 ))
    # Windows shows ARPSIZE as EstimatedSize, wine as Size.
    grep -qE -e "^ +EstimatedSize +REG_DWORD +$(printf '0x%x' "$kib")\$" -e "^ +Size +REG_SZ +$kib\$" <<<"$values" ||
        fail "the uninstall entry's size is not $kib KiB: $values"
    grep -q -F "${product%% *}\zettlon.ico" "$work/lnk" || fail "the Start menu entry lacks Zettlon's icon"
}
nothing_left() {
    [ ! -e "$installed" ] || fail "left in Program Files: $(find "$installed")"
    [ -z "$(start_menu_entries)" ] || fail "left in the Start menu: $(start_menu_entries)"
    [ -z "$(entries)" ] || fail "uninstall entries left: $(entries)"
    ! "$wine" reg query 'HKLM\Software\Zettlon' >/dev/null 2>&1 || fail "HKLM\\Software\\Zettlon is left"
}

[ -z "$(entries)" ] && [ ! -e "$installed" ] || fail "Zettlon is installed before the test"
start_desktop || fail "no X server with a window manager"

msiexec /i "$msi" || fail "msiexec /i failed"
installed_as "$version"
echo "msi: installed as $version"
"$wine" "C:\\Program Files\\Zettlon\\zettlon.exe" >"$work/zettlon.log" 2>&1 &
app=$!
wait_main_window 120 >/dev/null || { cat "$work/zettlon.log"; fail "the installed zettlon.exe shows no main window"; }
kill "$app"
wait "$app" 2>/dev/null || true
app=""
echo "msi: the installed zettlon.exe started to its main window"
msiexec /x "$msi" || fail "msiexec /x failed"
nothing_left
echo "msi: removed, nothing left"

# The next patch version, from the same files.
IFS=. read -r major minor patch <<<"$version"
newer=$major.$minor.$((patch + 1))
"$tools/windows-msi" "$bundle" "$icon" "$newer" "$work/newer.msi" "$homepage"
msiexec /i "$msi" || fail "msiexec /i failed"
msiexec /i "$work/newer.msi" || fail "msiexec /i of the newer version failed"
installed_as "$newer"
echo "msi: $newer installed over $version replaced it"
! msiexec /i "$msi" >/dev/null 2>&1 || fail "$version was installed over $newer"
installed_as "$newer"
echo "msi: $version refused over $newer"
# The same version built once more is the same product: never a second installation.
"$tools/windows-msi" "$bundle" "$icon" "$newer" "$work/rebuilt.msi" "$homepage"
msiexec /i "$work/rebuilt.msi" >/dev/null 2>&1 || true
installed_as "$newer"
echo "msi: $newer built once more is no second installation"
msiexec /x "$work/newer.msi" || fail "msiexec /x of the newer version failed"
nothing_left
echo "msi: removed, nothing left"
