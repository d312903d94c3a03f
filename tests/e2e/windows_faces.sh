#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zettlon contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program under wine, started from a folder whose name holds
# letters outside the system's 8-bit code page: its own "MS Sans Serif" clone
# draws the window's texts, and its message boxes ("Fehler", "Zettlon") are
# set in the design's sans face where the system has no message face, both
# measured by the glyphs drawn: the clone's bitmaps have no shades between
# ink and background, a stand-in drawn from outlines has many.
#   windows_faces.sh PROGRAM.exe [SHOT_FOLDER]
set -euo pipefail

program=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/x11.sh"
load_design "$program" || exit 1
work=$(mktemp -d "${TMPDIR:-/tmp}/zettlon-XXXXXX") # no "." in its name
shots=${2:-$work}
clean_up_at_exit

# The program's folder as a user unpacks it: the program, its DLLs and
# plug-ins, its faces.
folder="$work/Zettlon für Schulen Ελληνικά"
mkdir -p "$folder"
bin=$(dirname "$program")
cp "$program" "$bin"/*.dll "$folder/"
cp -r "$bin/platforms" "$bin/styles" "$bin/fonts" "$bin/translations" "$folder/"
rm -f "$folder"/Qt6Test.dll

start_desktop || fail "no X server with a window manager"
prepare_program "$folder/zettlon.exe"
env -u QT_QPA_PLATFORM "${run[@]}" >"$work/zettlon.log" 2>&1 &
app=$!
window=$(wait_main_window 120) || { cat "$work/zettlon.log"; fail "no main window"; }
sleep 1

measure() { /usr/bin/python3 "$here/picture.py" "$@"; }
pause() { sleep 0.4; }
key() { xdotool key --delay 80 "$@"; pause; }

# A picture of a window once the box (x y width height) holds text.
shot() { # window name box
    local _
    for _ in $(seq 40); do
        import -window "$1" "$shots/faces-$2.png"
        # shellcheck disable=SC2086
        [ "$(measure ink-height "$shots/faces-$2.png" 1 $3)" -gt 0 ] && return 0
        sleep 0.25
    done
    fail "$2: no text in $3"
}

# The shades of a text: the clone's bitmaps have none between ink and background.
bitmap_face() { # name picture box
    local shades
    # shellcheck disable=SC2086
    shades=$(measure shades "$2" 1 $3)
    echo "$1: $shades shades between ink and background"
    [ "$shades" -eq 0 ] || fail "$1 is not drawn in the bitmap \"MS Sans Serif\" ($shades shades)"
}

# "Andere Umfrage bearbeiten" and the welcome screen's "Weiter" are set in the
# design's 8 point face.
shot "$window" window "755 27 219 19"
bitmap_face '"Andere Umfrage bearbeiten"' "$shots/faces-window.png" "755 27 219 19"
bitmap_face '"Weiter"' "$shots/faces-window.png" "$((screen_left + 371)) $((screen_top + 387)) 69 19"

# The boxes: the index screen's "Fehler" and the failure box "Zettlon".
mkdir -p "$work/Umfrage"
printf 'Die Auflistung der Daten beginnt.\r\n\r\nDie Auflistung der Daten ist beendet.\r\n' >"$work/Umfrage/Alt1.txt"
# A new window, found by its title.
wait_window() { # title
    local w _
    for _ in $(seq 80); do
        w=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -vx "$window" | head -1 || true)
        [ -n "$w" ] && { echo "$w"; return 0; }
        sleep 0.25
    done
    return 1
}
key Down Return Return Tab Return # the teacher survey, on to "Eingabe fortsetzen"
sleep 2
xdotool type --delay 40 "$(typed_path "$work/Umfrage/Alt1.txt")"
key Return
sleep 1
key Return                        # "Fertig stellen" with no index
box=$(wait_window Fehler) || fail "no box \"Fehler\""
sleep 1
import -window "$box" "$shots/faces-fehler.png"
# The text right of the stop icon.
eval "$(xdotool getwindowgeometry --shell "$box")"
bitmap_face 'the box "Fehler"' "$shots/faces-fehler.png" "52 4 $((WIDTH - 56)) 30"
key Return
sleep 1
key space Return                  # a blank: not a number
box=$(wait_window Zettlon) || fail "no box \"Zettlon\""
sleep 1
import -window "$box" "$shots/faces-zettlon.png"
eval "$(xdotool getwindowgeometry --shell "$box")"
bitmap_face 'the box "Zettlon"' "$shots/faces-zettlon.png" "52 4 $((WIDTH - 56)) 30"
key Return

kill -0 "$app" || fail "the program ended"
echo "faces: the window's own faces and the boxes' sans face drawn from \"$folder\""
