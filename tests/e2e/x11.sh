# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 Zettlon contributors
# SPDX-License-Identifier: GPL-3.0-or-later

# Shared by the tests that drive a real window (sourced): an X server of the
# test's own with a window manager on it, as on a user's desktop, and the
# program's main window there.

# Whatever the caller's shell had: xdotool types umlauts only in a UTF-8 locale.
export LANG=C.UTF-8 LC_ALL=C.UTF-8

# The X server and the window manager get a home, XDG folders and a
# temporary folder of their own, removed when they end: what they write there
# (openbox's log, Mesa's shader cache) is left nowhere outside the test.
# Sets x11_env to the command that gives them.
x11_private() {
    if [ -z "${x11_dir:-}" ]; then
        x11_dir=$(mktemp -d "${TMPDIR:-/tmp}/zettlon-x11-XXXXXX")
        mkdir -p "$x11_dir/home" "$x11_dir/cache" "$x11_dir/config" "$x11_dir/data" "$x11_dir/state" "$x11_dir/tmp"
    fi
    x11_env=(env HOME="$x11_dir/home" XDG_CACHE_HOME="$x11_dir/cache" XDG_CONFIG_HOME="$x11_dir/config"
             XDG_DATA_HOME="$x11_dir/data" XDG_STATE_HOME="$x11_dir/state" XDG_RUNTIME_DIR="$x11_dir"
             TMPDIR="$x11_dir/tmp")
}

# Starts Xvfb on a display it finds free; sets DISPLAY, and xvfb to its process.
# XVFB_SCREEN, e.g. 2560x1600x24, gives a screen of another size.
start_xvfb() {
    local fifo n=""
    fifo=$(mktemp -u "${TMPDIR:-/tmp}/zettlon-displayfd-XXXXXX")
    mkfifo "$fifo"
    x11_private
    "${x11_env[@]}" Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1280x1024x24}" -noreset -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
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
    "${x11_env[@]}" openbox --sm-disable >/dev/null 2>&1 &
    wm=$!
    local _
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        kill -0 "$wm" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Ends what start_desktop started, and removes their folder once they have ended.
stop_desktop() {
    local process
    for process in "${wm:-}" "${xvfb:-}"; do
        [ -n "$process" ] || continue
        kill "$process" 2>/dev/null || true
        wait "$process" 2>/dev/null || true
    done
    [ -z "${x11_dir:-}" ] || rm -rf "$x11_dir"
    wm="" xvfb="" x11_dir=""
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

# Wine's reg on the prefix of the program prepared, once the wine server of
# its last run has ended, which writes the registry to the prefix's files as
# it ends. A prefix just made may still be settling: reg is tried again, and
# when it still fails its own message is printed on standard error.
wine_reg() { # reg arguments...
    local try out=""
    for try in 1 2 3 4 5; do
        "${run[0]}" wineserver -w 2>/dev/null || true
        if out=$("${run[0]}" reg "$@" 2>&1); then
            printf '%s\n' "$out"
            return 0
        fi
        [ "$try" -lt 5 ] && sleep "$try"
    done
    printf 'reg %s: %s\n' "$*" "$(tr -d '\r' <<<"$out")" >&2
    return 1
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
