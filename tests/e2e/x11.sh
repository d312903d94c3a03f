# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 Zettlon contributors
# SPDX-License-Identifier: GPL-3.0-or-later

# Shared by the tests that drive a real window (sourced): an X server of the
# test's own with a window manager on it, as on a user's desktop, and the
# program's main window there.

# Whatever the caller's shell had: xdotool types umlauts only in a UTF-8 locale.
export LANG=C.UTF-8 LC_ALL=C.UTF-8

# Starts Xvfb on a display it finds free; sets DISPLAY, and xvfb to its process.
# XVFB_SCREEN, e.g. 2560x1600x24, gives a screen of another size.
start_xvfb() {
    local fifo n=""
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1280x1024x24}" -noreset -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    xvfb=$!
    read -r n <"$fifo" || true
    rm -f "$fifo"
    [ -n "$n" ] || return 1
    export DISPLAY=":$n"
}

# Xvfb with openbox managing its windows; sets wm to openbox's process. Returns
# once the window manager has taken the screen.
start_desktop() {
    start_xvfb || return 1
    openbox --sm-disable >/dev/null 2>&1 &
    wm=$!
    local _
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        kill -0 "$wm" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Ends what start_desktop started.
stop_desktop() {
    [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
    true
}

# The window's measures of the design (window_width, controls_width,
# screen_left, ...), from the file the build made beside the program, or from
# ZETTLON_DESIGN for a program installed elsewhere.
load_design() { # program
    local file=${ZETTLON_DESIGN:-$(dirname "$(readlink -f "$1")")/zettlon-design.sh}
    [ -f "$file" ] || { echo "no measures of the design at $file" >&2; return 1; }
    # shellcheck source=../../ui/design.sh.in
    . "$file"
}

# Prints the main window once it is shown at its full size: the largest
# visible window named Zettlon (toolkits make helper windows too). Gives up
# after the given seconds, or when the process $app has ended.
wait_main_window() {
    local deadline=$((SECONDS + ${1:-60})) w best size
    while [ "$SECONDS" -lt "$deadline" ]; do
        best="" size=0
        for w in $(xdotool search --onlyvisible --name '^Zettlon$' 2>/dev/null); do
            eval "$(xdotool getwindowgeometry --shell "$w")"
            if [ "$WIDTH" -ge "${controls_width:?load_design first}" ] && [ "$HEIGHT" -ge "$controls_height" ] &&
                [ $((WIDTH * HEIGHT)) -gt "$size" ]; then
                size=$((WIDTH * HEIGHT))
                best=$w
            fi
        done
        [ -n "$best" ] && { echo "$best"; return 0; }
        if [ -n "${app:-}" ] && ! kill -0 "$app" 2>/dev/null; then return 1; fi
        sleep 0.25
    done
    return 1
}

# How the tests start PROGRAM, zettlon or zettlon.exe under wine: sets the array
# run to its command line and home to the home folder it gets, and defines
# typed_path, which turns a path into the form typed into its save dialog.
# Under wine the program shares the build's prefix with the other Windows
# tests; a wine server that they started without a display would open no
# windows for it, so it is ended first.
prepare_program() {
    # typed_path is the calling script's to call, and work its folder.
    # shellcheck disable=SC2317,SC2154
    if [[ $1 == *.exe ]]; then
        run=("$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/tools/wine-run" "$1")
        export WINEPREFIX=${E2E_WINEPREFIX:-$(dirname "$(dirname "$(readlink -f "$1")")")/wineprefix}
        home="$WINEPREFIX-home"
        "${run[0]}" wineserver -k 2>/dev/null || true
        typed_path() { local p="Z:$1"; echo "${p//\//\\}"; }
    else
        run=("$1")
        home="$work/home"
        typed_path() { echo "$1"; }
    fi
    mkdir -p "$home"
}

# At the test's exit: the program $app ended, the desktop stopped and the
# folder $work removed.
clean_up_at_exit() {
    trap '[ -n "${app:-}" ] && kill "$app" 2>/dev/null; stop_desktop; rm -rf "${work:-}"' EXIT
}

# Ends the test as failed; with a folder for pictures in $shots, with a
# picture of the screen as it was.
fail() {
    echo "FAIL: $*" >&2
    [ -n "${shots:-}" ] && [ -n "${DISPLAY:-}" ] && import -window root "$shots/failure.png" 2>/dev/null
    exit 1
}
