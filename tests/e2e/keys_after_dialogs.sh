#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zettlon contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# The key typed in the same instant as the key that closes a dialog reaches the
# window, on a machine with every core busy: after the save dialog, after the
# "Fehler" box of the index screen and after the "Zettlon" failure box, each
# ROUNDS times (50 unless KEYS_AFTER_DIALOG_ROUNDS says otherwise). No mouse,
# and the focus is never put anywhere by hand.
#   keys_after_dialogs.sh PROGRAM [SHOT_FOLDER]
set -euo pipefail

program=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
shots=${2:-}
rounds=${KEYS_AFTER_DIALOG_ROUNDS:-50}
work=$(mktemp -d "${TMPDIR:-/tmp}/zettlon-XXXXXX")
# shellcheck source=x11.sh
. "$here/x11.sh"
load_design "$program" || exit 1

# A busy loop on every core, at the program's own priority, for the whole run.
hogs=()
stop_hogs() {
    local hog
    for hog in "${hogs[@]}"; do kill "$hog" 2>/dev/null || true; done
    for hog in "${hogs[@]}"; do wait "$hog" 2>/dev/null || true; done
    hogs=()
}
trap 'stop_hogs; [ -n "${app:-}" ] && kill "$app" 2>/dev/null; stop_desktop; rm -rf "${work:-}"' EXIT

start_desktop || fail "no X server with a window manager"
setxkbmap de 2>/dev/null || true

folder="$work/Umfrage"
mkdir -p "$folder"
printf 'Die Auflistung der Daten beginnt.\r\nTanNummer = 1\r\n\r\nDie Auflistung der Daten ist beendet.\r\n' >"$folder/Lehrer1.txt"

prepare_program "$program"
if [[ $program == *.exe ]]; then
    "${run[0]}" reg delete 'HKCU\Software\QtProject' /f >/dev/null 2>&1 || true
fi
env -u QT_QPA_PLATFORM HOME="$home" XDG_RUNTIME_DIR="$work" LANGUAGE=de \
    "${run[@]}" >"$work/zettlon.log" 2>&1 &
app=$!
window=$(wait_main_window 120) || { cat "$work/zettlon.log"; fail "no main window"; }
sleep 1

for _ in $(seq "$(nproc)"); do
    (while :; do :; done) &
    hogs+=($!)
done

pause() { sleep 0.4; }
key() { xdotool key --delay 80 "$@"; pause; }
# The key that closes a dialog and the next one, with no pause between them.
at_once() { xdotool key --delay 0 "$@"; }

# The visible windows with a title other than the main window, as "id title"
# lines (the window manager's frames and the toolkit's helpers have none).
dialogs() {
    local w title
    for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        [ "$w" = "$window" ] && continue
        title=$(xdotool getwindowname "$w" 2>/dev/null) || continue
        [ -n "$title" ] && [ "$title" != Openbox ] && printf '%s %s\n' "$w" "$title"
    done
    true
}

# Waits until a dialog has the keyboard: the active window, named Fehler or
# Zettlon (a message box) or as large as the save dialog. Sets dialog and
# dialog_title; fails after the given seconds.
wait_active_dialog() { # seconds, kind (box or save)
    local deadline=$((SECONDS + $1)) active w title
    while [ "$SECONDS" -lt "$deadline" ]; do
        active=$(xdotool getactivewindow 2>/dev/null || true)
        while read -r w title; do
            [ -n "$w" ] && [ "$w" = "$active" ] || continue
            if [ "$2" = box ]; then
                [ "$title" = Fehler ] || [ "$title" = Zettlon ] || continue
            else
                eval "$(xdotool getwindowgeometry --shell "$w")"
                [ "$WIDTH" -gt 300 ] && [ "$HEIGHT" -gt 200 ] || continue
            fi
            dialog_title=$title
            # Drawn and ready, as a person sees it before pressing a key.
            sleep 0.3
            return 0
        done < <(dialogs)
        sleep 0.1
    done
    return 1
}

# Waits until no dialog is shown any more and the main window is active again.
wait_dialog_gone() {
    local _
    for _ in $(seq 100); do
        if [ -z "$(dialogs)" ] && [ "$(xdotool getactivewindow 2>/dev/null || true)" = "$window" ]; then
            sleep 0.5
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Whether a message box comes up within a few seconds; sets dialog_title.
box_comes_up() {
    wait_active_dialog 8 box
}

shot() { [ -n "$shots" ] && import -window "$window" "$shots/$1.png"; true; }

declare -A typed=() lost=()

# The save dialog: "Eingabe fortsetzen", the file of the series, Return and at
# once the index. The index reached its field if "Fertig stellen" goes on to
# data entry; if it was lost, the "Fehler" box says that the field is empty.
key Down Return Return        # the teacher survey, "Weiter", "weiter"
key Tab                       # to "Eingabe fortsetzen"
for round in $(seq "$rounds"); do
    key Return
    wait_active_dialog 60 save || fail "no save dialog in round $round"
    if [ "$round" -eq 1 ]; then
        xdotool type --delay 40 -- "$(typed_path "$folder/Lehrer1.txt")"
        pause
    fi
    # The dialog offers the file chosen last: Return takes it.
    at_once Return 7
    typed[save]=$((${typed[save]:-0} + 1))
    wait_dialog_gone || fail "the save dialog did not close in round $round"
    [ "$round" -eq 1 ] && shot keys-after-save
    key Return                # "Fertig stellen"
    if box_comes_up; then
        [ "$dialog_title" = Fehler ] || fail "a box \"$dialog_title\" after the save dialog in round $round"
        lost[save]=$((${lost[save]:-0} + 1))
        key Return
        wait_dialog_gone || fail "the box did not close"
        key 7 Return
    fi
    wait_dialog_gone || fail "a box after the index in round $round"
    # From the first answer over create to "Andere Umfrage bearbeiten", and
    # the same survey again to "Eingabe fortsetzen".
    key shift+Tab shift+Tab
    key Return
    key Return Return
    key Tab
done

# The two boxes of the index screen, by turns: Return on an empty field gives
# the "Fehler" box; closed by Return with an "x" at once, the field holds "x"
# and Return gives the "Zettlon" box ("'x' ist kein gültiger Integerwert."),
# closed by Return with a BackSpace at once, which empties the field again.
# Each box that comes up tells whether the key after the one before arrived.
key Return                    # "Eingabe fortsetzen"
wait_active_dialog 60 save || fail "no save dialog for the boxes"
key Return                    # the file offered
wait_dialog_gone || fail "the save dialog did not close"
key Return                    # "Fertig stellen" on the empty field
box_comes_up || fail "no box for the empty index field"
[ "$dialog_title" = Fehler ] || fail "the empty index field gave a box \"$dialog_title\""
for round in $(seq "$rounds"); do
    for shown in Fehler Zettlon; do
        [ "$dialog_title" = "$shown" ] || fail "the box \"$dialog_title\" in round $round instead of \"$shown\""
        if [ "$shown" = Fehler ]; then next=x; else next=BackSpace; fi
        [ "$round" -eq 1 ] && shot "keys-box-$shown"
        at_once Return "$next"
        typed[$shown]=$((${typed[$shown]:-0} + 1))
        wait_dialog_gone || fail "the box \"$shown\" did not close in round $round"
        key Return            # "Fertig stellen"
        box_comes_up || fail "no box after \"Fertig stellen\" in round $round"
        if [ "$dialog_title" = "$shown" ]; then
            # Lost: typed again once the window has the keyboard back.
            lost[$shown]=$((${lost[$shown]:-0} + 1))
            key Return
            wait_dialog_gone || fail "the box \"$shown\" did not close in round $round"
            key "$next" Return
            box_comes_up || fail "no box after \"Fertig stellen\" in round $round"
        fi
    done
done
at_once Return BackSpace
wait_dialog_gone || fail "the last box did not close"

stop_hogs
label() { if [ "$1" = save ]; then echo "the save dialog"; else echo "the \"$1\" box"; fi; }
report=""
for kind in save Fehler Zettlon; do
    report+="after $(label "$kind") ${lost[$kind]:-0} of ${typed[$kind]:-0} keys lost; "
done
echo "keys after dialogs, $(nproc) cores busy: ${report%; }"
for kind in save Fehler Zettlon; do
    [ "${lost[$kind]:-0}" -eq 0 ] || fail "keys typed at once after $(label "$kind") were lost"
done

key alt+F4
for _ in $(seq 40); do kill -0 "$app" 2>/dev/null || break; sleep 0.25; done
kill -0 "$app" 2>/dev/null && fail "the program did not end when its window was closed"
wait "$app" || fail "the program ended with status $?"
app=""
