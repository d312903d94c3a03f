#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zettlon contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# The evaluation window's road, in the real program in a real X window under
# a window manager, driven by keys alone: the series that the window
# program's own road typed opened from the command line, its table read back
# through Ctrl+C and through a CSV saved from the save dialog, the yes/no
# picture measured by its pixels, a second entry compared through the file
# dialog and its differences copied, another series opened through the file
# dialog; then the table as a screen reader reads it through AT-SPI, and a
# series of 100,000 records opened with its progress bar (under wine, where
# no screen reader looks, the bar photographed as it grows).
#   auswertung_road.sh PROGRAM SERIES_FOLDER [SHOT_FOLDER]
# PROGRAM is zettlon-auswertung or, run under wine, zettlon-auswertung.exe;
# SERIES_FOLDER holds Ergebniss1.txt … of tests/e2e/free_survey.sh.
set -euo pipefail

program=$(readlink -f "$1")
series=$(readlink -f "$2")
here=$(cd "$(dirname "$0")" && pwd)
shots=${3:-}
work=$(mktemp -d "${TMPDIR:-/tmp}/zettlon-XXXXXX")
. "$here/x11.sh"
clean_up_at_exit
[ -f "$series/Ergebniss1.txt" ] || fail "no typed series in $series"

start_desktop || fail "no X server with a window manager"
folder="$work/Umfrage Ωμέγα Учитель"
second="$work/Zweite Erfassung"
mkdir -p "$folder" "$second"
cp "$series"/Ergebniss*.txt "$folder/"
cp "$series"/Ergebniss*.txt "$second/"
# The second entry typed "10b" where the first has "10a".
sed -i 's/^Klasse = 10a\r$/Klasse = 10b\r/' "$second/Ergebniss2.txt"
grep -q 'Klasse = 10b' "$second/Ergebniss2.txt" || fail "the second entry was not made"

# The Windows program from a folder with a non-Latin name, with what it loads.
if [[ $program == *.exe ]]; then
    installed="$work/Programme Ωμέγα Учитель"
    mkdir -p "$installed"
    (cd "$(dirname "$program")" && cp -r ./*.dll platforms styles "$(basename "$program")" "$installed/")
    [ -d "$(dirname "$program")/translations" ] && cp -r "$(dirname "$program")/translations" "$installed/"
    export E2E_WINEPREFIX=${E2E_WINEPREFIX:-$(dirname "$(dirname "$program")")/wineprefix}
    program="$installed/$(basename "$program")"
fi
prepare_program "$program"
export HOME="$home" XDG_RUNTIME_DIR="$work" LANGUAGE=de
unset QT_QPA_PLATFORM
"${run[@]}" "$(typed_path "$folder/Ergebniss2.txt")" >"$work/auswertung.log" 2>&1 &
app=$!

pause() { sleep 0.4; }
key() { xdotool key --delay 80 "$@"; pause; }
type_text() { xdotool type --delay 30 -- "$1"; pause; }
shot() { [ -n "$shots" ] && import -window "$window" "$shots/$1.png"; true; }

# The window with the title that names its series.
wait_title() { # text the title ends with
    local w
    for _ in $(seq 240); do
        for w in $(xdotool search --onlyvisible --name "$1\$" 2>/dev/null); do
            eval "$(xdotool getwindowgeometry --shell "$w")"
            [ "$WIDTH" -gt 400 ] && { echo "$w"; return 0; }
        done
        kill -0 "$app" 2>/dev/null || return 1
        sleep 0.25
    done
    return 1
}
# A dialog: a window of dialog size that was not there before.
wait_dialog() { # windows shown before
    local w
    for _ in $(seq 80); do
        for w in $(xdotool search --onlyvisible --name '.*' 2>/dev/null); do
            [[ $1 == *" $w "* ]] && continue
            eval "$(xdotool getwindowgeometry --shell "$w")"
            [ "$WIDTH" -gt 300 ] && [ "$HEIGHT" -gt 200 ] && { echo "$w"; return 0; }
        done
        sleep 0.25
    done
    return 1
}
# After a dialog: the window has the keyboard again, by itself, within seconds.
wait_active() {
    for _ in $(seq 80); do
        [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ] && return 0
        sleep 0.125
    done
    fail "the window did not get the keyboard back after the dialog"
}
shown_windows() { echo " $(xdotool search --onlyvisible --name '.*' 2>/dev/null | tr '\n' ' ') "; }
clipboard() { xclip -selection clipboard -o 2>/dev/null; }
expect_clipboard() { # what, expected bytes in backslash escapes
    printf '%b' "$2" >"$work/expected"
    # Wine hands Windows' CR LF in the clipboard to X as LF.
    [[ $program == *.exe ]] && sed -i 's/\r$//' "$work/expected"
    for _ in $(seq 20); do
        clipboard >"$work/clipboard" && cmp -s "$work/expected" "$work/clipboard" && return 0
        sleep 0.25
    done
    od -c "$work/clipboard" | head -20
    fail "$1: the clipboard differs"
}

window=$(wait_title "Ergebniss – Zettlon Auswertung") || { cat "$work/auswertung.log"; fail "no window for the series"; }
sleep 1
shot auswertung
# The arrows of the bars' extension buttons are read as the PNGs they are: no
# image format plugin of the system is loaded for them at every start.
if [[ $program != *.exe ]] && grep -q '/imageformats/' "/proc/$app/maps"; then
    fail "image format plugins were loaded: $(grep -o '[^/]*imageformats/[^ ]*' "/proc/$app/maps" | sort -u | tr '\n' ' ')"
fi
# Qt's printing library comes with the first print, not with every start: the
# module of printing, found beside the program, brings it and the print dialog.
if [[ $program != *.exe ]]; then
    grep -q 'libQt6PrintSupport' "/proc/$app/maps" && fail "the printing library was loaded at the start"
    before=$(shown_windows)
    key ctrl+p
    wait_dialog "$before" >/dev/null || { cat "$work/auswertung.log"; fail "no print dialog"; }
    grep -q 'libQt6PrintSupport' "/proc/$app/maps" || fail "a print dialog without the printing library"
    # The whole screen: the dialog lies over the window.
    [ -z "$shots" ] || import -window root "$shots/print-dialog.png"
    key Escape
    wait_active
    echo "auswertung: printing loaded when first chosen"
fi

# The table through Ctrl+C: the keyboard is in the table.
key ctrl+a ctrl+c
expect_clipboard "Ctrl+C" '1\t9b\tmehr Spa\xc3\x9f f\xc3\xbcr \xc3\x96d\xc3\xb6n\tJa\t\r\n2\t10a\t\tNein\t\r\n3\t\t\t\t3\r\n'
echo "auswertung: the table copied cell by cell"

# The table saved as CSV through the save dialog (its first filter: semicolons).
before=$(shown_windows)
key ctrl+shift+s
wait_dialog "$before" >/dev/null || fail "no save dialog"
sleep 1
# The dialog is in the series' folder: the name alone, as a person types it.
type_text "tabelle"
key Return
wait_active
printf '\xef\xbb\xbfNummer;Klasse;W\xc3\xbcnsche;Zufrieden?;alt\r\n1;9b;mehr Spa\xc3\x9f f\xc3\xbcr \xc3\x96d\xc3\xb6n;Ja;\r\n2;10a;;Nein;\r\n3;;;;3\r\n' >"$work/expected.csv"
for _ in $(seq 40); do cmp -s "$work/expected.csv" "$folder/tabelle.csv" && break; sleep 0.25; done
cmp -s "$work/expected.csv" "$folder/tabelle.csv" || { od -c "$folder/tabelle.csv" | head; fail "the saved table differs"; }
echo "auswertung: the table saved as CSV through the dialog"

# And as a workbook, its name typed with its extension; read back with openpyxl.
before=$(shown_windows)
key ctrl+shift+s
wait_dialog "$before" >/dev/null || fail "no save dialog for the workbook"
sleep 1
type_text "mappe.xlsx"
key Return
wait_active
for _ in $(seq 40); do [ -s "$folder/mappe.xlsx" ] && break; sleep 0.25; done
/usr/bin/python3 - "$folder/mappe.xlsx" <<'PY' || fail "the saved workbook differs"
import sys
import openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).active
rows = [[cell.value for cell in row] for row in sheet.iter_rows()]
expected = [["Nummer", "Klasse", "Wünsche", "Zufrieden?", "alt"], [1, "9b", "mehr Spaß für Ödön", "Ja", None],
            [2, "10a", None, "Nein", None], [3, None, None, None, "3"]]
print(f"workbook: {rows}")
sys.exit(0 if rows == expected else 1)
PY
echo "auswertung: the table saved as a workbook through the dialog"

# The yes/no question's picture: each of its three bars a third.
key alt+a
type_text "Z"
sleep 1
import -window "$window" "$work/picture.png"
[ -n "$shots" ] && cp "$work/picture.png" "$shots/auswertung-bild.png"
/usr/bin/python3 - "$work/picture.png" <<'PY' || fail "the yes/no picture is not as counted"
import sys
from PIL import Image
picture = Image.open(sys.argv[1]).convert("RGB")
width, height = picture.size
pixels = picture.load()
def longest(colour):
    best = 0
    for y in range(height):
        best = max(best, sum(1 for x in range(width) if pixels[x, y] == colour))
    return best
yes, no, none = longest((0x2e, 0x7d, 0x32)), longest((0xc6, 0x28, 0x28)), longest((0x8a, 0x93, 0x9c))
print(f"bars: Ja {yes}, Nein {no}, ohne Antwort {none} pixels")
sys.exit(0 if yes > 20 and abs(yes - no) <= 1 and abs(yes - none) <= 1 else 1)
PY

# A second entry compared, chosen in the file dialog; its differences copied.
before=$(shown_windows)
key alt+d z
wait_dialog "$before" >/dev/null || fail "no file dialog for the second entry"
sleep 1
type_text "$(typed_path "$second/Ergebniss1.txt")"
key Return
wait_active
sleep 1
key alt+u Tab ctrl+c
expect_clipboard "the differences" 'Fragebogen\tFrage\terste Erfassung\tzweite Erfassung\r\n2\tKlasse\t"10a"\t"10b"\r\n'
shot auswertung-vergleich
echo "auswertung: the second entry compared"

# Another series through the file dialog.
before=$(shown_windows)
key ctrl+o
wait_dialog "$before" >/dev/null || fail "no file dialog"
sleep 1
type_text "$(typed_path "$second/Ergebniss.txt")"
key Return
wait_title "Zweite Erfassung.Ergebniss – Zettlon Auswertung" >/dev/null || fail "the other series was not opened"
echo "auswertung: a series opened through the file dialog"
kill "$app"
wait "$app" 2>/dev/null || true
app=""

# The table as a screen reader reads it; a large series with its progress bar.
/usr/bin/python3 - "$work/Gross" <<'PY'
import os, sys
folder = sys.argv[1]
os.makedirs(folder)
for n in range(1, 100001):
    with open(os.path.join(folder, f"R{n}.txt"), "wb") as f:
        f.write(("Die Auflistung der Daten beginnt.\r\nKlasse = %d\r\nRaucher = %s\r\n\r\n"
                 "Die Auflistung der Daten ist beendet.\r\n" % (n % 12, "Ja" if n % 3 else "Nein")).encode())
PY
if [[ $program != *.exe ]]; then
    dbus-run-session -- /usr/bin/python3 -u "$here/auswertung_reader.py" "$program" "$folder/Ergebniss1.txt" \
        "$work/Gross/R1.txt" "$work/reader.log" || { cat "$work/reader.log"; fail "as a screen reader reads it"; }
else
    # Under wine, where no screen reader looks: the window photographed while
    # it reads, its status bar holding the bar of a colour of its own that
    # grows, until the title names the series read.
    started=$(date +%s)
    "${run[@]}" "$(typed_path "$work/Gross/R1.txt")" >"$work/gross.log" 2>&1 &
    app=$!
    window=$(wait_title "Zettlon Auswertung") || fail "no window for the large series"
    shot=0
    until xdotool search --onlyvisible --name 'Gross.R – Zettlon Auswertung$' >/dev/null 2>&1; do
        kill -0 "$app" 2>/dev/null || { cat "$work/gross.log"; fail "the program ended while it read the large series"; }
        [ $(($(date +%s) - started)) -lt 300 ] || fail "100,000 records not read within 300 s"
        shot=$((shot + 1))
        import -window "$window" "$work/gross-$shot.png" 2>/dev/null || true
        sleep 1
    done
    echo "auswertung: 100,000 records read under wine in $(($(date +%s) - started)) s"
    import -window "$window" "$work/gross-read.png"
    if [ -n "$shots" ]; then
        cp "$work/gross-read.png" "$shots/auswertung-gross.png"
        cp "$work/gross-$(((shot + 1) / 2)).png" "$shots/auswertung-gross-lesen.png"
    fi
    /usr/bin/python3 - "$work" "$shot" <<'PY' || fail "no progress bar while the large series was read"
import sys
from collections import Counter
from PIL import Image
folder, shots = sys.argv[1], int(sys.argv[2])


def bar(name):
    """The most frequent coloured (not grey) pixels in the status bar: the window's lowest rows."""
    picture = Image.open(f"{folder}/{name}.png").convert("RGB")
    pixels = picture.load()
    rows = range(picture.height - max(40, picture.height // 16), picture.height)
    counted = Counter(pixels[x, y] for x in range(picture.width) for y in rows
                      if max(pixels[x, y]) - min(pixels[x, y]) > 60)
    return counted.most_common(1)[0] if counted else (None, 0)


seen = [bar(f"gross-{n}") for n in range(1, shots + 1)]
done = bar("gross-read")
print(f"the status bar's coloured pixels while reading: {[n for _, n in seen]}; once read: {done[1]}")
# Shown, grown in one colour from one picture to a later one, gone at the end.
grown = any(a[0] == b[0] and a[0] is not None and b[1] > a[1] + 20 for i, a in enumerate(seen) for b in seen[i + 1:])
sys.exit(0 if grown and done[1] < 20 else 1)
PY
    kill "$app"
    wait "$app" 2>/dev/null || true
    app=""
    echo "auswertung: the progress bar grew while 100,000 records were read"
fi
echo "auswertung: the road is done"
