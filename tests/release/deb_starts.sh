#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zettlon contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as a system gets it: unpacked into a scratch root, its
# dependencies named, its files where Debian has them, its program built with
# Debian's hardening, its desktop entry and AppStream file valid, and the
# installed program started to its main window in a real X window, which
# carries the program's icon and the window class its desktop entry names.
#   deb_starts.sh PACKAGE_FOLDER
set -euo pipefail
deb=$(ls "$1"/zettlon_*.deb | head -n 1)
work=$(mktemp -d "${TMPDIR:-/tmp}/zettlon-XXXXXX") # no "." in its name
# shellcheck source=../e2e/x11.sh
. "$(dirname "$0")/../e2e/x11.sh"
# The program is not in the build: the build's measures come by name.
: "${ZETTLON_DESIGN:?names the zettlon-design.sh of the build}"
load_design || exit 1
cleanup() {
    [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
    stop_desktop
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

depends=$(dpkg-deb -f "$deb" Depends)
# libxlsxwriter is loaded when a workbook is written, not linked: named by hand.
# The printing library comes from the module of printing, which the program loads.
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libqt6printsupport6 fonts-liberation fonts-wine qt6-translations-l10n libxlsxwriter4; do
    [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done

root="$work/root"
dpkg -x "$deb" "$root"
sizes=(16 24 32 48 64 128 256)
files=(usr/bin/zettlon usr/share/applications/org.zettlon.Zettlon.desktop
       usr/share/metainfo/org.zettlon.Zettlon.metainfo.xml
       usr/share/icons/hicolor/scalable/apps/org.zettlon.Zettlon.svg
       usr/share/doc/zettlon/copyright usr/share/doc/zettlon/changelog.gz usr/share/man/man1/zettlon.1.gz
       usr/bin/zettlon-tabelle usr/share/man/man1/zettlon-tabelle.1.gz)
for size in "${sizes[@]}"; do files+=("usr/share/icons/hicolor/${size}x$size/apps/org.zettlon.Zettlon.png"); done
for f in "${files[@]}"; do
    [ -s "$root/$f" ] || fail "$f is not in the package"
done
for size in "${sizes[@]}"; do
    file "$root/usr/share/icons/hicolor/${size}x$size/apps/org.zettlon.Zettlon.png" | grep -q "PNG image data, $size x $size," ||
        fail "the ${size}x$size icon is not a PNG of that size"
done
zcat "$root/usr/share/doc/zettlon/changelog.gz" | head -n 1 | grep -q "^zettlon ($(dpkg-deb -f "$deb" Version)) " ||
    fail "the change log's newest entry is not the package's version"
zcat "$root/usr/share/man/man1/zettlon.1.gz" | grep -q '^\.TH ZETTLON 1 ' || fail "zettlon.1 is not a page of section 1"
# Each page names the other two, and the AppStream file every program.
for page in zettlon zettlon-tabelle zettlon-auswertung; do
    for other in zettlon zettlon-tabelle zettlon-auswertung; do
        [ "$page" = "$other" ] && continue
        zcat "$root/usr/share/man/man1/$page.1.gz" | sed -n '/^\.SH SIEHE AUCH/,/^\.SH/p' |
            grep -q "^\.BR ${other//-/\\\\-} (1)" || fail "$page.1 does not name $other(1) under SIEHE AUCH"
    done
done
for program in "$root"/usr/bin/*; do
    grep -q "<binary>$(basename "$program")</binary>" "$root"/usr/share/metainfo/org.zettlon.*.metainfo.xml ||
        fail "no AppStream file provides $(basename "$program")"
done

# Debian's hardening, as CMake sets it for every build: PIE, RELRO with
# BIND_NOW, stack protector, fortified calls.
for program in "$root"/usr/bin/*; do
    readelf -h "$program" | grep -q 'Type: *DYN (Position-Independent Executable' || fail "$program: not PIE"
    readelf -lW "$program" | grep -q GNU_RELRO || fail "$program: no RELRO"
    readelf -d "$program" | grep -q 'FLAGS_1.*NOW' || fail "$program: no BIND_NOW"
    symbols=$(readelf --dyn-syms -W "$program")
    grep -q ' __stack_chk_fail@' <<<"$symbols" || fail "$program: no stack protector"
    grep -q ' __[a-z_]*_chk@' <<<"$symbols" || fail "$program: no fortified calls"
    ! readelf -S -W "$program" | grep -q ' \.comment ' || fail "$program: not stripped of .comment"
done

# The screenshots it names are the README's pictures, at their sizes.
docs=$(cd "$(dirname "$0")/../../docs" && pwd)
while read -r width height picture; do
    file "$docs/$picture" | grep -q "PNG image data, $width x $height," ||
        fail "the AppStream file gives $picture as $width x $height: $(file "$docs/$picture")"
done < <(sed -n 's#.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">.*/docs/\([^<]*\)</image>.*#\1 \2 \3#p' \
         "$root/usr/share/metainfo/org.zettlon.Zettlon.metainfo.xml")

desktop=$root/usr/share/applications/org.zettlon.Zettlon.desktop
desktop-file-validate "$desktop"
appstreamcli validate --pedantic --strict --no-net "$root/usr/share/metainfo/org.zettlon.Zettlon.metainfo.xml"

start_desktop || fail "no X server with a window manager"
HOME="$work" XDG_RUNTIME_DIR="$work" env -u QT_QPA_PLATFORM "$root/usr/bin/zettlon" >"$work/log" 2>&1 &
app=$!
window=$(wait_main_window 60) || { cat "$work/log"; fail "no main window"; }
echo "package: the installed zettlon started to its main window"

# WM_CLASS is "instance", "class"; a desktop matches StartupWMClass with the class.
wm_class=$(xprop -id "$window" WM_CLASS)
startup_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[ -n "$startup_class" ] || fail "the desktop entry names no StartupWMClass"
[[ $wm_class == *", \"$startup_class\"" ]] || fail "window class $wm_class, desktop entry StartupWMClass=$startup_class"
# xprop shows only the first part of a long property unless told.
# The program sets it before it shows the window; a few looks all the same.
for _ in $(seq 40); do
    icons=$(xprop -len 100000000 -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' || true)
    [ -n "$icons" ] && break
    sleep 0.25
done
# The window carries the sizes a window manager draws, the theme all of them.
window_sizes=(16 24 32 48 64)
for size in "${window_sizes[@]}"; do
    grep -qx "Icon ($size x $size)" <<<"$icons" || fail "the window's icon lacks $size x $size: $icons"
done
# Pixels of the icon's sheet (#fdfdf8), which no default icon has.
xprop -len 100000000 -notype -f _NET_WM_ICON 32x -id "$window" _NET_WM_ICON | grep -q '0xfffdfdf8' ||
    fail "the window's icon is not Zettlon's"
echo "package: window class $wm_class as the desktop entry names it, window icon at ${window_sizes[*]} pixels"
kill "$app"
wait "$app" 2>/dev/null || true

# Zettlon Auswertung beside it: its files, its entry, its window on a series.
for f in usr/bin/zettlon-auswertung usr/share/applications/org.zettlon.Auswertung.desktop \
    usr/share/metainfo/org.zettlon.Auswertung.metainfo.xml usr/share/man/man1/zettlon-auswertung.1.gz; do
    [ -s "$root/$f" ] || fail "$f is not in the package"
done
# Its printing, a module loaded when the user prints, where the program looks
# for it (its plugin folder beside the programs' one), with Qt's printing library.
module=$(find "$root/usr/lib" -name zettlon-auswertung-drucken.so -path "*/zettlon/auswertung/*")
[ -n "$module" ] || fail "the module of printing is not in the package"
looked=$(strings -el "$root/usr/bin/zettlon-auswertung" | grep -m1 -x '/\.\./lib.*/zettlon/auswertung/') ||
    fail "zettlon-auswertung names no folder for its printing"
[ "$(realpath -m "$root/usr/bin$looked")" = "$(dirname "$module")" ] ||
    fail "zettlon-auswertung looks for its printing in $looked, not in $module"
readelf -d "$module" | grep -q 'libQt6PrintSupport' || fail "the module of printing has no printing library"
readelf -d "$root/usr/bin/zettlon-auswertung" | grep -q 'libQt6PrintSupport' &&
    fail "zettlon-auswertung loads the printing library at its start"
zcat "$root/usr/share/man/man1/zettlon-auswertung.1.gz" | grep -q '^\.TH ZETTLON-AUSWERTUNG 1 ' ||
    fail "zettlon-auswertung.1 is not a page of section 1"
desktop=$root/usr/share/applications/org.zettlon.Auswertung.desktop
desktop-file-validate "$desktop"
grep -qx 'MimeType=text/plain;' "$desktop" || fail "Zettlon Auswertung is not offered for text files"
appstreamcli validate --pedantic --strict --no-net "$root/usr/share/metainfo/org.zettlon.Auswertung.metainfo.xml"
mkdir -p "$work/Umfrage"
printf 'Die Auflistung der Daten beginnt.\r\nKlasse = 9b\r\n\r\nDie Auflistung der Daten ist beendet.\r\n' >"$work/Umfrage/Ergebniss1.txt"
HOME="$work" XDG_RUNTIME_DIR="$work" env -u QT_QPA_PLATFORM "$root/usr/bin/zettlon-auswertung" \
    "$work/Umfrage/Ergebniss1.txt" >"$work/log" 2>&1 &
app=$!
window=""
for _ in $(seq 120); do
    window=$(xdotool search --onlyvisible --name 'Umfrage/Ergebniss – Zettlon Auswertung$' 2>/dev/null | head -1) || true
    [ -n "$window" ] && break
    sleep 0.25
done
[ -n "$window" ] || { cat "$work/log"; fail "no window of the installed zettlon-auswertung on a series"; }
wm_class=$(xprop -id "$window" WM_CLASS)
startup_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[[ $wm_class == *", \"$startup_class\"" ]] || fail "window class $wm_class, desktop entry StartupWMClass=$startup_class"
echo "package: the installed zettlon-auswertung opened a series, window class $wm_class"
# Printing from the installed program: the module is found in its folder
# beside the programs' one, and the print dialog comes.
grep -q 'libQt6PrintSupport' "/proc/$app/maps" && fail "the installed program loaded the printing library at its start"
xdotool key --window "$window" ctrl+p
for _ in $(seq 80); do
    [ "$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l)" -gt 1 ] && break
    sleep 0.25
done
[ "$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l)" -gt 1 ] ||
    { cat "$work/log"; fail "no print dialog from the installed zettlon-auswertung"; }
grep -qF "$module" "/proc/$app/maps" || fail "the print dialog came without the module $module"
echo "package: the installed zettlon-auswertung prints through $(basename "$module")"
