#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zettlon contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under a dark desktop colour scheme (qt6ct's "darker", as a
# user sets it with Debian's qt6ct), under a window manager: the screens and
# the main window photographed and the contrast of their texts measured.
#   dark_scheme.sh PROGRAM [SHOT_FOLDER]
set -euo pipefail

program=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x11.sh
. "$here/x11.sh"
load_design "$program" || exit 1
work=$(mktemp -d "${TMPDIR:-/tmp}/zettlon-XXXXXX") # no "." in its name
shots=${2:-$work}
clean_up_at_exit

start_desktop || fail "no X server with a window manager"
mkdir -p "$work/home" "$work/config/qt6ct"
cat >"$work/config/qt6ct/qt6ct.conf" <<EOF
[Appearance]
color_scheme_path=/usr/share/qt6ct/colors/darker.conf
custom_palette=true
style=Fusion
EOF
env -u QT_QPA_PLATFORM HOME="$work/home" XDG_RUNTIME_DIR="$work" XDG_CONFIG_HOME="$work/config" \
    QT_QPA_PLATFORMTHEME=qt6ct LANGUAGE=de "$program" >"$work/zettlon.log" 2>&1 &
app=$!
window=$(wait_main_window 60) || { cat "$work/zettlon.log"; fail "no main window"; }
sleep 1

pause() { sleep 0.4; }
# Clicks at a point of a screen (they lie at screen_left, screen_top of the window).
screen() { xdotool mousemove --window "$window" $((screen_left + $1)) $((screen_top + $2)) click 1; pause; }
measure() { /usr/bin/python3 "$here/picture.py" "$@"; }
# A picture once the box (x y width height) shows a text: a slow machine
# takes its time to draw the screen.
shot() { # name box
    local _
    for _ in $(seq 40); do
        import -window "$window" "$shots/dark-$1.png"
        # shellcheck disable=SC2086
        awk -v r="$(measure contrast "$shots/dark-$1.png" 1 $2)" 'BEGIN { exit !(r > 1.3) }' && return 0
        sleep 0.25
    done
}

poor=()
# Measures each box (x y width height in the window) of a shot and notes
# those below the least ratio.
judge() { # measure least shot name:box...
    local how=$1 least=$2 picture="$shots/dark-$3.png" entry ratio
    shift 3
    for entry in "$@"; do
        # shellcheck disable=SC2086
        ratio=$(measure "$how" "$picture" 1 ${entry#*:})
        echo "$(basename "$picture" .png) ${entry%%:*}: $ratio:1"
        awk -v r="$ratio" -v l="$least" 'BEGIN { exit !(r >= l) }' ||
            poor+=("$(basename "$picture" .png) ${entry%%:*} $ratio:1")
    done
}
# Each box holds one text on its background: at least 4.5:1.
check() { judge contrast 4.5 "$@"; }
on_screen() { # x y width height of a box on a screen, in the window
    echo "$((screen_left + $1)) $((screen_top + $2)) $3 $4"
}

shot welcome "$(on_screen 136 40 310 34)"
# The scheme is the desktop's: a dark window, the screen's own grey.
dark=$(measure luminance "$shots/dark-welcome.png" 1 100 300)
grey=$(measure luminance "$shots/dark-welcome.png" 1 $((screen_left + 5)) $((screen_top + 480)))
echo "window background luminance $dark, screen $grey"
awk -v d="$dark" -v g="$grey" 'BEGIN { exit !(d < 0.05 && g > 0.3 && g < 0.4) }' ||
    fail "not the dark scheme with the grey screens (luminance $dark and $grey)"
check welcome "heading:$(on_screen 136 40 310 34)" "subtitle:$(on_screen 184 80 250 13)" \
    "question:$(on_screen 40 208 180 17)" "free survey:$(on_screen 97 248 230 17)" \
    "teacher survey:$(on_screen 97 280 440 17)" "Weiter:$(on_screen 371 387 69 19)" \
    "prompt:32 32 30 17" "Andere Umfrage bearbeiten:755 27 219 19"

screen $((368 + 37)) $((384 + 12))          # "Weiter" with the free survey chosen
screen $((64 + 20)) $((128 + 10))           # question 1
xdotool type --delay 40 "Klasse"
pause
shot text-questions "$(on_screen 67 131 171 15)"
check text-questions "heading:$(on_screen 168 16 230 24)" "explanation:$(on_screen 40 64 500 13)" \
    "Frage 1:$(on_screen 16 128 44 13)" "typed question:$(on_screen 67 131 171 15)" \
    "weiter:$(on_screen 427 427 69 19)"

screen $((424 + 37)) $((424 + 12))          # "weiter"
shot yes-no-questions "$(on_screen 380 16 40 24)"   # past the end of "Textfragen eingeben"
check yes-no-questions "heading:$(on_screen 168 16 240 24)" "explanation:$(on_screen 40 80 500 13)" \
    "Frage 9:$(on_screen 272 128 44 13)"

screen $((344 + 37)) $((392 + 12))          # "zurück"
screen $((336 + 37)) $((424 + 12))          # "zurück"
screen $((80 + 6)) $((280 + 8))             # the teacher survey
screen $((368 + 37)) $((384 + 12))          # "Weiter"
shot teacher-info "$(on_screen 56 56 60 13)"
check teacher-info "heading:$(on_screen 160 8 260 24)" "explanation:$(on_screen 56 56 500 13)"

screen $((464 + 37)) $((408 + 12))          # "weiter"
shot storage "$(on_screen 16 248 420 13)"
check storage "heading:$(on_screen 32 8 450 24)" "explanation:$(on_screen 16 80 540 13)" \
    "Com.txt:$(on_screen 16 248 420 13)" "Dateinamen festlegen:$(on_screen 227 275 163 19)" \
    "file name:$(on_screen 120 120 90 13)"

# Rings and field frames against what lies around them: at least 3:1, as the
# accessibility guidelines ask of the parts of a control. Each box lies
# exactly around the outline.
outline() { judge outline 3 "$@"; }
# The rings of the two surveys not chosen, a question field.
outline welcome "ring of the teacher survey:$(on_screen 80 282 13 13)" \
    "ring of the student survey:$(on_screen 80 314 13 13)"
outline text-questions "frame of question 2:$(on_screen 64 152 177 21)"

# Data entry of the teacher survey: its first answer has the keyboard.
before=$(xdotool search --onlyvisible --name '.*' 2>/dev/null | tr '\n' ' ')
screen $((224 + 84)) $((272 + 12))          # "Dateinamen festlegen"
for _ in $(seq 60); do
    dialog=""
    for w in $(xdotool search --onlyvisible --name '.*' 2>/dev/null); do
        [[ " $before " == *" $w "* ]] || dialog=$w
    done
    [ -n "$dialog" ] && break
    sleep 0.25
done
[ -n "$dialog" ] || fail "no save dialog"
sleep 1
mkdir -p "$work/Umfrage"
xdotool type --delay 40 "$work/Umfrage/Lehrer"
xdotool key Return
sleep 1
shot entry "176 96 153 21"
# The yes/no boxes' rings (box 1 at 360, 72; "Ja" at 112, 8 in it, "Nein" at
# 152, 8; the ring 2 below the button's top) and an answer field's frame.
outline entry "ring of \"Ja\":472 82 13 13" "ring of \"Nein\":512 82 13 13" "frame of answer 2:176 96 153 21"

kill -0 "$app" || fail "the program ended"
[ ${#poor[@]} -eq 0 ] || fail "texts below 4.5:1 or outlines below 3:1: ${poor[*]}"
echo "dark scheme: every text measured at 4.5:1 or more, every outline at 3:1 or more"
