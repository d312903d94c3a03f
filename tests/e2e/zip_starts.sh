#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zettlon contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# The portable Windows build as a user gets it: unpacked into a folder whose
# name has a blank and an umlaut, it holds exactly what it needs, stripped,
# with the licence texts of all of it, and starts under wine, in a fresh wine
# prefix, to its main window.
#   zip_starts.sh ZIP
set -euo pipefail
zip=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/zettlon-XXXXXX") # no "." in its name
# shellcheck source=x11.sh
. "$here/x11.sh"
# The program is not in the build: the build's measures come by name.
: "${ZETTLON_DESIGN:?names the zettlon-design.sh of the build}"
load_design || exit 1
cleanup() {
    [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
    WINEPREFIX="$work/prefix" "$here/../../tools/wine-run" wineserver -k 2>/dev/null || true
    stop_desktop
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

folder="$work/Zettlon für Schulen"
mkdir -p "$folder"
(cd "$folder" && unzip -q "$zip")
top=$(basename "$zip" .zip)
version=${top#zettlon-} version=${version%-windows-x64}
expected="$top/
$top/Lizenzen/
$top/Lizenzen/Apache-2.0.txt
$top/Lizenzen/Artistic.txt
$top/Lizenzen/GFDL-1.2.txt
$top/Lizenzen/GFDL-1.3.txt
$top/Lizenzen/GPL-2.txt
$top/Lizenzen/GPL-3.txt
$top/Lizenzen/LGPL-2.1.txt
$top/Lizenzen/LGPL-2.txt
$top/Lizenzen/LGPL-3.txt
$top/Lizenzen/LIESMICH.txt
$top/Lizenzen/MPL-2.0.txt
$top/Lizenzen/Zettlon.txt
$top/Lizenzen/fonts-freefont-ttf.txt
$top/Lizenzen/fonts-wine.txt
$top/Lizenzen/gcc-mingw-w64-x86-64-posix-runtime.txt
$top/Lizenzen/libxlsxwriter-dev.txt
$top/Lizenzen/libz-mingw-w64-dev.txt
$top/Lizenzen/mingw-w64-x86-64-dev.txt
$top/Lizenzen/qt6-base.txt
$top/Lizenzen/qt6-translations-l10n.txt
$top/Quelltext/
$top/Quelltext/LIESMICH.txt
$top/Quelltext/build-qt-win64
$top/Quelltext/build-xlsxwriter-win64
$top/Quelltext/zettlon-$version-quelltext.zip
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
$top/zettlon-auswertung.exe
$top/zettlon-tabelle.exe
$top/zettlon.exe"
actual=$(cd "$folder" && find "$top" -mindepth 0 \( -type d -printf '%p/\n' -o -printf '%p\n' \) | LC_ALL=C sort)
[ "$actual" = "$(LC_ALL=C sort <<<"$expected")" ] || fail "the zip holds:
$actual"

# Stripped: no symbol table, no debug information.
while IFS= read -r -d '' file; do
    symbols=$(x86_64-w64-mingw32-objdump -t "$file" | grep -c '^\[' || true)
    [ "$symbols" -eq 0 ] || fail "$file keeps $symbols symbols"
    ! x86_64-w64-mingw32-objdump -h "$file" | grep -q ' \.debug' || fail "$file keeps debug information"
done < <(find "$folder" -type f \( -iname '*.exe' -o -iname '*.dll' \) -print0)
# Every file is named with its licence, and the licence texts named are there.
liesmich="$folder/$top/Lizenzen/LIESMICH.txt"
grep -q $'\r$' "$liesmich" || fail "LIESMICH.txt lacks Windows line ends"
while IFS= read -r file; do
    grep -qx "${file#"$top/"}"$'\r' "$liesmich" || fail "LIESMICH.txt does not name $file"
done < <(cd "$folder" && find "$top" -type f ! -path "$top/Lizenzen/*")
for text in $(tr -d '\r' <"$liesmich" | sed -n 's/^    .*: \([^ ]*\.txt\)$/\1/p' | sort -u); do
    [ -s "$folder/$top/Lizenzen/$text" ] || fail "LIESMICH.txt names $text, which is not there"
done
grep -q 'GCC RUNTIME LIBRARY EXCEPTION' "$folder/$top/Lizenzen/gcc-mingw-w64-x86-64-posix-runtime.txt" ||
    fail "the GCC runtime library exception is missing"
grep -q 'winpthreads' "$folder/$top/Lizenzen/mingw-w64-x86-64-dev.txt" || fail "winpthreads' licence is missing"
grep -q 'GNU LESSER GENERAL PUBLIC LICENSE' "$folder/$top/Lizenzen/LGPL-3.txt" || fail "the LGPL 3 is missing"
grep -q 'Mozilla Public License' "$folder/$top/Lizenzen/MPL-2.0.txt" || fail "the MPL 2.0 of libxlsxwriter's tmpfileplus is missing"

# What zettlon-tabelle.exe links statically is named with it, with its notices.
tr -d '\r' <"$liesmich" | sed -n '/^zettlon-tabelle\.exe$/,/^[^ ]/p' >"$work/tabelle"
for part in "libstdc++.*gcc-mingw-w64-x86-64-posix-runtime.txt" "libgcc.*gcc-mingw-w64-x86-64-posix-runtime.txt" \
            "winpthreads.*mingw-w64-x86-64-dev.txt" \
            "libxlsxwriter.*Quelltext/build-xlsxwriter-win64.*libxlsxwriter-dev.txt" "zlib.*libz-mingw-w64-dev.txt"; do
    grep -q "^    enthält $part\$" "$work/tabelle" || fail "LIESMICH.txt does not tie $part to zettlon-tabelle.exe"
done

# The source of this version beside it: the checkout's files, the recipe of
# the Qt DLLs, and every Debian source package whose files are bundled.
source_zip="$folder/$top/Quelltext/zettlon-$version-quelltext.zip"
unzip -Z1 "$source_zip" >"$work/source"
for f in CMakeLists.txt LICENSE README.md ui/main.cpp core/ResultRecord.cpp tools/build-qt-win64 data/deb/changelog.in; do
    grep -qx "zettlon-$version/$f" "$work/source" || fail "the source archive lacks $f"
done
unzip -p "$source_zip" "zettlon-$version/CMakeLists.txt" | grep -q "project(Zettlon VERSION $version " ||
    fail "the source archive is not of version $version"
cmp -s <(unzip -p "$source_zip" "zettlon-$version/tools/build-qt-win64") "$folder/$top/Quelltext/build-qt-win64" ||
    fail "Quelltext/build-qt-win64 is not the source's recipe"
sources=$(tr -d '\r' <"$folder/$top/Quelltext/LIESMICH.txt")
grep -q '^    qt6-base 6\.4\.2' <<<"$sources" || fail "Quelltext/LIESMICH.txt does not name qt6-base"
while read -r package package_version; do
    grep -qx "    $package $package_version" <<<"$sources" || fail "Quelltext/LIESMICH.txt does not name $package $package_version"
done < <(tr -d '\r' <"$liesmich" | grep -o -e 'Debians Paket [^ ]* ([^)]*)' -e 'Debians Quellpaket [^ ]* [^ :;)]*' |
         sed 's/^Debians Paket [^ ]* (//; s/)$//; s/^Debians Quellpaket //' | sort -u)
echo "zip: the source of Zettlon $version, the Qt recipe and $(grep -c '^    ' <<<"$sources") Debian source packages named"

start_desktop || fail "no X server with a window manager"
export WINEPREFIX="$work/prefix"
"$here/../../tools/wine-run" "$folder/$top/zettlon.exe" >"$work/zettlon.log" 2>&1 &
app=$!
# A fresh wine prefix is made first: that takes a while.
window=$(wait_main_window 120) || { cat "$work/zettlon.log"; fail "no main window"; }
echo "zip: zettlon.exe started to its main window from \"$folder\""
# The window carries the program's icon, at the two sizes a Windows window
# has: pixels of the icon's sheet (#fdfdf8), which no default icon has.
# The program sets it before it shows the window; a few looks all the same.
for _ in $(seq 40); do
    icons=$(xprop -len 100000000 -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' || true)
    [ -n "$icons" ] && break
    sleep 0.25
done
for size in 16 32; do
    grep -qx "Icon ($size x $size)" <<<"$icons" || fail "the window's icon lacks $size x $size: ${icons:-none}"
done
xprop -len 100000000 -notype -f _NET_WM_ICON 32x -id "$window" _NET_WM_ICON | grep -q '0xfffdfdf8' ||
    fail "the window's icon is not Zettlon's"
# The table program of the zip runs where it was unpacked.
version=$("$here/../../tools/wine-run" "$folder/$top/zettlon-tabelle.exe" --version) ||
    fail "zettlon-tabelle.exe did not run"
[[ $version == "zettlon-tabelle "* ]] || fail "zettlon-tabelle.exe --version says: $version"
