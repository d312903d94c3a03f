#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zettlon contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# A person at the keyboard alone, on a desktop with a window manager: the
# teacher survey, an earlier series continued by typing the name of one of its
# files, two questionnaires saved, the series taken up again through the name
# the dialog offers, a third saved, the window closed. No mouse, and the focus
# is never put anywhere by hand: every key goes where the program put it.
#   keyboard_road.sh PROGRAM [SHOT_FOLDER]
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
setxkbmap de 2>/dev/null || true

# The folder of an earlier run: two records of the series and a file of another kind.
folder="$work/Umfrage"
mkdir -p "$folder"
printf 'Die Auflistung der Daten beginnt.\r\nTanNummer = 1\r\n\r\nDie Auflistung der Daten ist beendet.\r\n' >"$folder/Lehrer1.txt"
printf 'Die Auflistung der Daten beginnt.\r\nTanNummer = 2\r\n\r\nDie Auflistung der Daten ist beendet.\r\n' >"$folder/Lehrer2.txt"
printf 'Notizen\n' >"$folder/Notizen.txt"
(cd "$folder" && sha256sum Lehrer1.txt Lehrer2.txt Notizen.txt) >"$work/before.sha256"

prepare_program "$program"
if [[ $program == *.exe ]]; then
    # Whatever an earlier run in this prefix left: this run is judged alone.
    "${run[0]}" reg delete 'HKCU\Software\QtProject' /f >/dev/null 2>&1 || true
fi
env -u QT_QPA_PLATFORM HOME="$home" XDG_RUNTIME_DIR="$work" LANGUAGE=de \
    "${run[@]}" >"$work/zettlon.log" 2>&1 &
app=$!
window=$(wait_main_window 120) || { cat "$work/zettlon.log"; fail "no main window"; }
sleep 1

pause() { sleep 0.4; }
type_text() { xdotool type --delay 40 -- "$1"; pause; }
key() { xdotool key --delay 80 "$@"; pause; }
shot() { [ -n "$shots" ] && import -window "$window" "$shots/$1.png"; true; }

# The save dialog: a new window bigger than a message box.
wait_dialog() {
    local w _
    for _ in $(seq 60); do
        for w in $(xdotool search --onlyvisible --name '.*' 2>/dev/null); do
            [[ " $before " == *" $w "* ]] && continue
            eval "$(xdotool getwindowgeometry --shell "$w")"
            [ "$WIDTH" -gt 300 ] && [ "$HEIGHT" -gt 200 ] && return 0
        done
        sleep 0.25
    done
    return 1
}

shot keyboard-welcome
key Down                      # the teacher survey
key Return                    # "Weiter"
key Return                    # "weiter" on the info screen
key Tab                       # from "Dateinamen festlegen" to "Eingabe fortsetzen"
before=$(xdotool search --onlyvisible --name '.*' 2>/dev/null | tr '\n' ' ')
key Return
wait_dialog || fail "no save dialog"
sleep 1
type_text "$(typed_path "$folder/Lehrer1.txt")"
key Return
# At once, as a person does: the index goes to the index field.
type_text "2"
key Return                    # "Fertig stellen"

# Questionnaire 3: ten text questions, eight yes/no questions.
type_text "4711"; key Return
type_text "Neugier"; key Return
key Return
type_text "keine"; key Return
type_text "Sprache & Küche"; key Return
key Return Return Return Return Return
key j n j j n n j n           # each answers its box and goes on, to the preview
shot keyboard-entry
key Tab                       # past save and next, both unavailable, to "Automatische Verarbeitung"
key Return

# Questionnaire 4: two answers, then create and save.
type_text "4712"; key Return
type_text "Zeit"
key shift+Tab shift+Tab       # back over the first answer to "Fragebogen erstellen"
key Return
key shift+Tab shift+Tab shift+Tab # back over other survey and automatic to "Fragebogen speichern"
key Return
key Tab                       # past the base path and number to "nächsten Fragebogen eingeben"
key Return

# Another survey, and the same series once more: the dialog offers the file
# chosen last, folder and name, and Return takes it.
key shift+Tab shift+Tab       # from the first answer back over create to "Andere Umfrage bearbeiten"
key Return
key Return Return             # the teacher survey is still chosen: "Weiter", "weiter"
key Tab
before=$(xdotool search --onlyvisible --name '.*' 2>/dev/null | tr '\n' ' ')
key Return                    # "Eingabe fortsetzen"
wait_dialog || fail "no save dialog the second time"
sleep 1
key Return
type_text "4"
key Return
type_text "4713"
key Tab                       # "Aussage" and the rest stay empty; Tab goes on as Return does
key shift+Tab shift+Tab       # back to "Fragebogen erstellen"
key shift+Tab shift+Tab       # on to "Automatische Verarbeitung"
key Return

expect() { # file, expected bytes as printf format
    printf '%b' "$2" >"$work/expected"
    for _ in $(seq 60); do cmp -s "$work/expected" "$1" && return 0; sleep 0.5; done
    [ -f "$1" ] || fail "$1 was not written; the folder holds: $(ls -A "$folder" | tr '\n' ' ')"
    od -c "$1" | head -30
    fail "$1 differs"
}
expect "$folder/Lehrer3.txt" 'Die Auflistung der Daten beginnt.\r\nTanNummer = 4711\r\nWarumSelbsAustausch = Neugier\r\nWelcheSchlechtenErfahrungen = keine\r\nWelcheUnterschiedeLaender = Sprache & K\xfcche\r\nSelbstTeilgenommen = Ja\r\nEigeneErfahrungPos = Nein\r\nSelbstOrganisiert = Ja\r\nSchlechteErfahrungen = Ja\r\nUnterschiedeLaender = Nein\r\nNurLeistungsstarke = Nein\r\nIntegrationInProjekte = Ja\r\nBemerkungenPos = Nein\r\n\r\nDie Auflistung der Daten ist beendet.\r\n'
expect "$folder/Lehrer4.txt" 'Die Auflistung der Daten beginnt.\r\nTanNummer = 4712\r\nWarumSelbsAustausch = Zeit\r\n\r\nDie Auflistung der Daten ist beendet.\r\n'
expect "$folder/Lehrer5.txt" 'Die Auflistung der Daten beginnt.\r\nTanNummer = 4713\r\n\r\nDie Auflistung der Daten ist beendet.\r\n'
(cd "$folder" && sha256sum -c --quiet "$work/before.sha256") || fail "the earlier files changed"
[ "$(ls -A "$folder" | tr '\n' ' ')" = "Lehrer1.txt Lehrer2.txt Lehrer3.txt Lehrer4.txt Lehrer5.txt Notizen.txt " ] ||
    fail "unexpected files: $(ls -A "$folder" | tr '\n' ' ')"

# Closed as a person closes it; the run leaves nothing behind.
key alt+F4
for _ in $(seq 40); do kill -0 "$app" 2>/dev/null || break; sleep 0.25; done
kill -0 "$app" 2>/dev/null && fail "the program did not end when its window was closed"
wait "$app" || fail "the program ended with status $?"
app=""
if [[ $program == *.exe ]]; then
    wine_reg query 'HKCU\Software\Wine' >/dev/null || fail "the registry of the wine prefix cannot be read"
    "${run[0]}" reg query 'HKCU\Software\QtProject' >/dev/null 2>&1 &&
        fail "the program left its dialog's state in the registry"
fi
[ -z "$(find "$home" -name 'QtProject*')" ] || fail "the program left its dialog's state: $(find "$home" -name 'QtProject*')"
echo "keyboard road: teacher survey continued twice, questionnaires 3, 4 and 5 saved from the keyboard alone"
