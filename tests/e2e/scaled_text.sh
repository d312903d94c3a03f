#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zettlon contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on scaled screens, under a window manager: the teacher info
# screen drawn 1:1, at 200 % (QT_SCALE_FACTOR=2) and at 150 % (the X resource
# Xft.dpi at 144), and its labels' glyphs measured in the pictures: scaled with
# the screen, not bitmaps of the 1:1 size spread apart.
#   scaled_text.sh PROGRAM [SHOT_FOLDER]
set -euo pipefail

program=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x11.sh
. "$here/x11.sh"
load_design "$program" || exit 1
work=$(mktemp -d "${TMPDIR:-/tmp}/zettlon-XXXXXX") # no "." in its name
shots=${2:-$work}
clean_up_at_exit

# Room for the window at twice its size.
XVFB_SCREEN=2400x1600x24 start_desktop || fail "no X server with a window manager"
mkdir -p "$work/home"

measure() { /usr/bin/python3 "$here/picture.py" "$@"; }

# The teacher info screen's two lines of body text in the design's 8 point
# face (labels at 56, 56 and 56, 72 of the screen), and its heading.
lines=("288 134 420 17" "288 150 200 17")
heading="392 86 250 28"

# Starts the program at a scale, goes to the teacher info screen with the
# mouse and takes a picture of the window: shots/NAME.png.
shoot() { # name scale [environment...]
    local name=$1 scale=$2 window
    shift 2
    env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR HOME="$work/home" XDG_RUNTIME_DIR="$work" LANGUAGE=de "$@" \
        "$program" >"$work/$name.log" 2>&1 &
    app=$!
    window=$(wait_main_window 60) || { cat "$work/$name.log"; fail "$name: no main window"; }
    sleep 1
    at() { awk -v v="$1" -v s="$scale" 'BEGIN { printf "%d", v * s }'; }
    # The welcome screen lies at screen_left, screen_top: the teacher survey, then "Weiter".
    xdotool mousemove --window "$window" "$(at $((screen_left + 80 + 6)))" "$(at $((screen_top + 280 + 8)))" click 1
    sleep 0.3
    xdotool mousemove --window "$window" "$(at $((screen_left + 368 + 37)))" "$(at $((screen_top + 384 + 12)))" click 1
    # Once the screen shows its text (a slow machine takes its time).
    local _
    for _ in $(seq 40); do
        sleep 0.25
        import -window "$window" "$shots/$name.png"
        # shellcheck disable=SC2086
        [ "$(measure ink-height "$shots/$name.png" "$scale" ${lines[0]})" -gt 0 ] && break
    done
    kill "$app"
    wait "$app" 2>/dev/null || true
    app=""
}

shoot plain 1
shoot doubled 2 QT_SCALE_FACTOR=2
echo "Xft.dpi: 144" | xrdb -merge
shoot dpi144 1.5
xrdb -remove

# The picture really is of the teacher info screen at the scale asked for.
for entry in plain:1005 doubled:2010 dpi144:1507; do
    width=$(identify -format %w "$shots/${entry%%:*}.png")
    [ "$width" -ge "${entry#*:}" ] || fail "${entry%%:*}: the window is $width pixels wide"
done

check() { # shot scale least-ratio
    local box plain scaled
    for box in "${lines[@]}" "$heading"; do
        # shellcheck disable=SC2086
        plain=$(measure ink-height "$shots/plain.png" 1 $box)
        # shellcheck disable=SC2086
        scaled=$(measure ink-height "$shots/$1.png" "$2" $box)
        echo "$1: text at $box is $scaled rows high, $plain at 1:1"
        [ "$plain" -ge 8 ] || fail "plain: no text at $box"
        awk -v a="$scaled" -v b="$plain" -v r="$3" 'BEGIN { exit !(a >= r * b) }' ||
            fail "$1: the text at $box is $scaled rows high, not $3 times $plain"
    done
}
check doubled 2 1.8
check dpi144 1.5 1.35
echo "scaled text: glyphs scaled with the screen at 150 % and 200 %"
