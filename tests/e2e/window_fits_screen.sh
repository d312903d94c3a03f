#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zettlon contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# The window fits its screen at every scale, under a window manager: on
# screens of 1280x1024, 1366x768 and 1920x1080 at 125 % and 150 % (the X
# resource Xft.dpi at 120 and 144) and 200 % (QT_SCALE_FACTOR=2), or under
# wine at 120, 144 and 192 dpi on 1280x1024, the whole window, frame
# included, lies on the screen and shows every control: drawn as large as
# fits, never smaller than 1:1. Each start is photographed.
#   window_fits_screen.sh PROGRAM [SHOT_FOLDER]
set -euo pipefail

program=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/x11.sh"
load_design "$program" || exit 1
work=$(mktemp -d "${TMPDIR:-/tmp}/zettlon-XXXXXX") # no "." in its name
shots=${2:-$work}
clean_up_at_exit
mkdir -p "$work/home"
# Under wine a prefix of the test's own, whose scale it sets.
[[ $program == *.exe ]] && export E2E_WINEPREFIX="$work/prefix"
prepare_program "$program"

# The scale a window is drawn at: its outer width over the designed one.
fits=()
# Starts the program with the environment given, and checks its window.
check() { # name scale screen_width screen_height [environment...]
    local name=$1 scale=$2 width=$3 height=$4 extents left right top bottom outer_w outer_h drawn now
    shift 4
    env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR HOME="$home" XDG_RUNTIME_DIR="$work" LANGUAGE=de "$@" \
        "${run[@]}" >"$work/$name.log" 2>&1 &
    app=$!
    window=$(wait_main_window 120) || { cat "$work/$name.log"; fail "$name: no main window"; }
    # Once the window manager has framed it and it has its size.
    local _ last=""
    for _ in $(seq 40); do
        sleep 0.25
        extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
        [ -n "$extents" ] || continue
        now=$(xdotool getwindowgeometry "$window" | tr '\n' ' ')
        [ "$now" = "$last" ] && break
        last=$now
    done
    [ -n "$extents" ] || fail "$name: the window was never framed"
    import -window root "$shots/fit-$name.png"
    IFS=, read -r left right top bottom <<<"$extents"
    # X, Y, WIDTH and HEIGHT of the window's inside.
    eval "$(xdotool getwindowgeometry --shell "$window")"
    # shellcheck disable=SC2153
    outer_w=$((WIDTH + left + right)) outer_h=$((HEIGHT + top + bottom))
    drawn=$(awk -v w="$outer_w" -v d="$window_width" 'BEGIN { printf "%.3f", w / d }')
    echo "$name: window ${outer_w}x$outer_h at $((X - left)),$((Y - top)) on ${width}x$height, drawn at $drawn"
    # On the screen, frame and all.
    if [ $((X - left)) -lt 0 ] || [ $((Y - top)) -lt 0 ] || [ $((X + WIDTH + right)) -gt "$width" ] ||
        [ $((Y + HEIGHT + bottom)) -gt "$height" ]; then
        fail "$name: the window reaches off the screen"
    fi
    # Every control inside the window at the scale it is drawn at, but for
    # the rounding of a fractional scale to whole pixels.
    awk -v w="$WIDTH" -v h="$HEIGHT" -v s="$drawn" -v cw="$controls_width" -v ch="$controls_height" \
        'BEGIN { exit !(w >= cw * s - 2 && h >= ch * s - 2) }' ||
        fail "$name: ${WIDTH}x$HEIGHT cannot show the controls at $drawn"
    # As large as the system's scale, or as large as fits: drawn a tenth
    # larger where it stands, it would reach off the screen.
    awk -v d="$drawn" -v s="$scale" -v r=$((X + WIDTH + right)) -v b=$((Y + HEIGHT + bottom)) \
        -v sw="$width" -v sh="$height" 'BEGIN { exit !((d >= s - 0.011 && d <= s + 0.011) ||
            (d >= 0.999 && d <= s && (r * 1.1 > sw || b * 1.1 > sh))) }' ||
        fail "$name: drawn at $drawn, smaller than what fits"
    fits+=("$name:$drawn")
    kill "$app"
    wait "$app" 2>/dev/null || true
    app=""
}

if [[ $program == *.exe ]]; then
    start_desktop || fail "no X server with a window manager"
    for dpi in 120 144 192; do
        "${run[0]}" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
        "${run[0]}" wineserver -w
        check "1280x1024-${dpi}dpi" "$(awk -v d="$dpi" 'BEGIN { print d / 96 }')" 1280 1024
    done
    "${run[0]}" wineserver -k 2>/dev/null || true
else
    for screen in 1280x1024 1366x768 1920x1080; do
        XVFB_SCREEN=${screen}x24 start_desktop || fail "no X server with a window manager"
        w=${screen%x*} h=${screen#*x}
        echo "Xft.dpi: 120" | xrdb -merge
        check "$screen-125" 1.25 "$w" "$h"
        echo "Xft.dpi: 144" | xrdb -merge
        check "$screen-150" 1.5 "$w" "$h"
        xrdb -remove
        check "$screen-200" 2 "$w" "$h" QT_SCALE_FACTOR=2
        stop_desktop
    done
fi
echo "window fits its screen: ${fits[*]}"
