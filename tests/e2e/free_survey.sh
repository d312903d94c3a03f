#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zettlon contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# A person's road through a free survey, in the real program in a real X
# window: questions and answers with umlauts, two questionnaires saved through
# the save dialog, the files compared byte for byte.
#   free_survey.sh PROGRAM [SHOT_FOLDER]
# PROGRAM is zettlon or, run under wine, zettlon.exe. With SHOT_FOLDER,
# pictures of the welcome screen and of data entry go there.
set -euo pipefail

program=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
shots=${2:-}
work=$(mktemp -d)
. "$here/x11.sh"
cleanup() {
    [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -n "$shots" ] && [ -n "${DISPLAY:-}" ] && import -window root "$shots/failure.png" 2>/dev/null
    exit 1
}

start_xvfb || fail "no X server"
# A German keyboard has the umlauts on keys of their own.
setxkbmap de 2>/dev/null || true

mkdir -p "$work/home" "$work/Umfrage"
if [[ $program == *.exe ]]; then
    # A wine prefix of its own: one whose server has run without a display opens no windows.
    run=("$here/../../tools/wine-run" "$program")
    export WINEPREFIX=${E2E_WINEPREFIX:-$(dirname "$(dirname "$program")")/wineprefix-x11}
    typed_path() { local p="Z:$1"; echo "${p//\//\\}"; }
else
    run=("$program")
    typed_path() { echo "$1"; }
fi
env -u QT_QPA_PLATFORM HOME="$work/home" XDG_RUNTIME_DIR="$work/home" LANGUAGE=de LANG=C.UTF-8 \
    "${run[@]}" >"$work/zettlon.log" 2>&1 &
app=$!
window=$(wait_main_window 120) || { cat "$work/zettlon.log"; fail "no main window"; }
sleep 1
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"

pause() { sleep 0.3; }
# Clicks at a point of the main window's client area.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; pause; }
type_text() { xdotool type --delay 40 -- "$1"; pause; }
key() { xdotool key --delay 60 "$@"; pause; }
shot() { [ -n "$shots" ] && import -window "$window" "$shots/$1.png"; true; }

# Screens lie at 232, 80; a button's middle is 37, 12 from its corner.
screen() { click $((232 + $1)) $((80 + $2)); }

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
xdotool windowfocus "$dialog" 2>/dev/null || true
sleep 1
type_text "$(typed_path "$work/Umfrage/Ergebniss")"
key Return
sleep 0.5
xdotool windowfocus "$window"
pause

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
    printf "$2" >"$work/expected"
    for _ in $(seq 60); do cmp -s "$work/expected" "$1" && return 0; sleep 0.5; done
    [ -f "$1" ] || fail "$1 was not written"
    od -c "$1" | head -20
    fail "$1 differs"
}
expect "$work/Umfrage/Ergebniss1.txt" \
    'Die Auflistung der Daten beginnt.\r\nKlasse = 9b\r\nW\xfcnsche = mehr Spa\xdf f\xfcr \xd6d\xf6n\r\nZufrieden? = Ja\r\n\r\nDie Auflistung der Daten ist beendet.\r\n'
expect "$work/Umfrage/Ergebniss2.txt" \
    'Die Auflistung der Daten beginnt.\r\nKlasse = 10a\r\nZufrieden? = Nein\r\n\r\nDie Auflistung der Daten ist beendet.\r\n'
[ "$(ls -A "$work/Umfrage")" = "$(printf 'Ergebniss1.txt\nErgebniss2.txt')" ] || fail "unexpected files: $(ls -A "$work/Umfrage")"
kill -0 "$app" || fail "the program ended"
echo "free survey: 2 questionnaires saved as typed"

# With E2E_TABELLE naming zettlon-tabelle (or .exe), the series read back as a table.
if [ -n "${E2E_TABELLE:-}" ]; then
    tabelle=("$E2E_TABELLE")
    [[ $E2E_TABELLE == *.exe ]] && tabelle=("$here/../../tools/wine-run" "$E2E_TABELLE")
    "${tabelle[@]}" "$(typed_path "$work/Umfrage/Ergebniss.txt")" >"$work/tabelle.csv" || fail "zettlon-tabelle failed"
    printf '\xef\xbb\xbfNummer;Klasse;W\xc3\xbcnsche;Zufrieden?\r\n1;9b;mehr Spa\xc3\x9f f\xc3\xbcr \xc3\x96d\xc3\xb6n;Ja\r\n2;10a;;Nein\r\n' >"$work/expected.csv"
    cmp -s "$work/expected.csv" "$work/tabelle.csv" || { od -c "$work/tabelle.csv" | head; fail "the table differs"; }
    echo "free survey: the series read back by zettlon-tabelle"
fi
