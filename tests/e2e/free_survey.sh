#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zettlon contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# A person's road through a free survey, in the real program in a real X
# window under a window manager: questions and answers with umlauts, a new
# series started in a folder that holds an earlier one by typing its name in
# the save dialog, two questionnaires saved, the files compared byte for byte.
# The focus is never put anywhere by hand.
#   free_survey.sh PROGRAM [SHOT_FOLDER]
# PROGRAM is zettlon or, run under wine, zettlon.exe. With SHOT_FOLDER,
# pictures of the welcome screen and of data entry go there. E2E_FOLDER names
# the series' folder where it is not the scratch folder's (tools/readme-pictures).
set -euo pipefail

program=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
shots=${2:-}
# No "." in the scratch folder's name: a base path cut at the wrong dot would
# put files beside it, where no check looks.
work=$(mktemp -d "${TMPDIR:-/tmp}/zettlon-XXXXXX")
# shellcheck source=x11.sh
. "$here/x11.sh"
load_design "$program" || exit 1
clean_up_at_exit

start_desktop || fail "no X server with a window manager"
# A German keyboard has the umlauts on keys of their own.
setxkbmap de 2>/dev/null || true

# The folder holds an earlier series, which the new one replaces file by file.
folder=${E2E_FOLDER:-$work/Umfrage}
mkdir -p "$folder"
printf 'Die Auflistung der Daten beginnt.\r\nalt = 1\r\n\r\nDie Auflistung der Daten ist beendet.\r\n' >"$folder/Ergebniss1.txt"
printf 'Die Auflistung der Daten beginnt.\r\nalt = 3\r\n\r\nDie Auflistung der Daten ist beendet.\r\n' >"$folder/Ergebniss3.txt"
prepare_program "$program"
env -u QT_QPA_PLATFORM HOME="$home" XDG_RUNTIME_DIR="$work" LANGUAGE=de \
    "${run[@]}" >"$work/zettlon.log" 2>&1 &
app=$!
window=$(wait_main_window 120) || { cat "$work/zettlon.log"; fail "no main window"; }
sleep 1

pause() { sleep 0.3; }
# Clicks at a point of the main window's client area.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; pause; }
type_text() { xdotool type --delay 40 -- "$1"; pause; }
key() { xdotool key --delay 60 "$@"; pause; }
shot() { [ -n "$shots" ] && import -window "$window" "$shots/$1.png"; true; }

# A point of the screens, which lie at screen_left, screen_top; a button's
# middle is 37, 12 from its corner.
screen() { click $((screen_left + $1)) $((screen_top + $2)); }

shot welcome
screen $((368 + 37)) $((384 + 12))          # welcome: "Weiter" with the free survey chosen
screen $((64 + 20)) $((128 + 10))           # question 1
type_text "Klasse"
screen $((64 + 20)) $((152 + 10))           # question 2
type_text "Wünsche"
screen $((424 + 37)) $((424 + 12))          # "weiter"
screen $((64 + 20)) $((128 + 10))           # yes/no question 1
type_text "Zufrieden?"
screen $((432 + 37)) $((392 + 12))          # "weiter"
before=" $(xdotool search --onlyvisible --name '.*' 2>/dev/null | tr '\n' ' ') "
screen $((224 + 84)) $((272 + 12))          # "Dateinamen festlegen"
# The save dialog, Qt's own or the system's: the new window of dialog size.
dialog=""
for _ in $(seq 60); do
    for w in $(xdotool search --onlyvisible --name '.*' 2>/dev/null); do
        [[ $before == *" $w "* ]] && continue
        eval "$(xdotool getwindowgeometry --shell "$w")"
        [ "$WIDTH" -gt 300 ] && [ "$HEIGHT" -gt 200 ] && dialog=$w && break
    done
    [ -n "$dialog" ] && break
    sleep 0.25
done
[ -n "$dialog" ] || fail "no save dialog"
sleep 1
# The name of the series, which the dialog's completion list matches with the
# earlier files; the first answer is typed at once after Return.
type_text "$(typed_path "$folder/Ergebniss")"
key Return

# Questionnaire 1, from the keyboard: the focus is on the first answer.
type_text "9b"
key Return
type_text "mehr Spaß für Ödön"
key Return
key j                                        # "Ja" in the yes/no box
click $((584 + 196)) $((632 + 12))          # "Automatische Verarbeitung ..."

# Questionnaire 2: create, correct nothing, save.
type_text "10a"
key Tab
key Tab
key n
click $((584 + 52)) $((600 + 12))           # "Fragebogen erstellen"
shot entry
click $((696 + 56)) $((600 + 12))           # "Fragebogen speichern"
sleep 0.5

expect() { # file, expected bytes as printf format; a slow machine gets half a minute
    printf '%b' "$2" >"$work/expected"
    for _ in $(seq 60); do cmp -s "$work/expected" "$1" && return 0; sleep 0.5; done
    [ -f "$1" ] || fail "$1 was not written"
    od -c "$1" | head -20
    fail "$1 differs"
}
expect "$folder/Ergebniss1.txt" \
    'Die Auflistung der Daten beginnt.\r\nKlasse = 9b\r\nW\xfcnsche = mehr Spa\xdf f\xfcr \xd6d\xf6n\r\nZufrieden? = Ja\r\n\r\nDie Auflistung der Daten ist beendet.\r\n'
expect "$folder/Ergebniss2.txt" \
    'Die Auflistung der Daten beginnt.\r\nKlasse = 10a\r\nZufrieden? = Nein\r\n\r\nDie Auflistung der Daten ist beendet.\r\n'
expect "$folder/Ergebniss3.txt" 'Die Auflistung der Daten beginnt.\r\nalt = 3\r\n\r\nDie Auflistung der Daten ist beendet.\r\n'
[ "$(ls -A "$folder")" = "$(printf 'Ergebniss1.txt\nErgebniss2.txt\nErgebniss3.txt')" ] || fail "unexpected files: $(ls -A "$folder")"
kill -0 "$app" || fail "the program ended"
echo "free survey: 2 questionnaires saved as typed"

# With E2E_TABELLE naming zettlon-tabelle (or .exe), the series read back as a table.
if [ -n "${E2E_TABELLE:-}" ]; then
    tabelle=("$E2E_TABELLE")
    [[ $E2E_TABELLE == *.exe ]] && tabelle=("$here/../../tools/wine-run" "$E2E_TABELLE")
    "${tabelle[@]}" "$(typed_path "$folder/Ergebniss.txt")" >"$work/tabelle.csv" || fail "zettlon-tabelle failed"
    # Record 3 is the earlier series' own.
    printf '\xef\xbb\xbfNummer;Klasse;W\xc3\xbcnsche;Zufrieden?;alt\r\n1;9b;mehr Spa\xc3\x9f f\xc3\xbcr \xc3\x96d\xc3\xb6n;Ja;\r\n2;10a;;Nein;\r\n3;;;;3\r\n' >"$work/expected.csv"
    cmp -s "$work/expected.csv" "$work/tabelle.csv" || { od -c "$work/tabelle.csv" | head; fail "the table differs"; }
    echo "free survey: the series read back by zettlon-tabelle"
fi

# With E2E_SERIES_OUT, the typed series kept there for the evaluation window's road.
if [ -n "${E2E_SERIES_OUT:-}" ]; then
    rm -rf "$E2E_SERIES_OUT" && mkdir -p "$E2E_SERIES_OUT" && cp "$work/Umfrage"/Ergebniss*.txt "$E2E_SERIES_OUT/"
fi
