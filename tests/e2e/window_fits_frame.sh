#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zettlon contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# The main window under a window manager: it is mapped once, at the designed
# outer size, frame included, with its frame's top left corner where the
# design puts it, and it stays so: no resize and no move follow. Without a
# window manager it still gets the designed size and place, as a window
# without a frame.
#   window_fits_frame.sh PROGRAM
set -euo pipefail
program=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/zettlon-XXXXXX") # no "." in its name
# shellcheck source=x11.sh
. "$here/x11.sh"
load_design "$program" || exit 1
clean_up_at_exit

start_desktop || fail "no X server with a window manager"
# What happens to the windows on the screen, from before the program starts:
# xev on the root window sees the frame the window manager makes around the
# main window, and each of its configurations and its map.
xev -root -event substructure -event property >"$work/events" 2>&1 &
watcher=$!
trap '[ -n "${app:-}" ] && kill "$app" 2>/dev/null; kill "$watcher" 2>/dev/null || true; stop_desktop; rm -rf "$work"' EXIT
for _ in $(seq 100); do
    xprop -root -f _ZETTLON_WATCHED 8s -set _ZETTLON_WATCHED yes
    grep -q _ZETTLON_WATCHED "$work/events" && break
    sleep 0.1
done
grep -q _ZETTLON_WATCHED "$work/events" || fail "xev does not watch the screen"

mkdir -p "$work/home"
env -u QT_QPA_PLATFORM HOME="$work/home" XDG_RUNTIME_DIR="$work" LANGUAGE=de "$program" >"$work/log" 2>&1 &
app=$!
window=$(wait_main_window 60) || { cat "$work/log"; fail "no main window"; }

# The outer size: the client's size and the frame the window manager names.
outer() {
    local extents
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
    [ -n "$extents" ] || return 1
    eval "$(xdotool getwindowgeometry --shell "$window")"
    IFS=, read -r left right top bottom <<<"$extents"
    echo "$((WIDTH + left + right))x$((HEIGHT + top + bottom))"
}
size=""
for _ in $(seq 50); do
    size=$(outer || true)
    [ "$size" = "${window_width}x$window_height" ] && break
    sleep 0.1
done
[ "$size" = "${window_width}x$window_height" ] || fail "outer size $size, not ${window_width}x$window_height"
# Time for a late second fitting, which must not come.
sleep 2.5
[ "$(outer)" = "${window_width}x$window_height" ] || fail "outer size $(outer) after a while"

# xev's events, one line each: "reparent WINDOW PARENT", "configure WINDOW X Y
# WIDTH HEIGHT", "map WINDOW".
events=$(awk 'BEGIN { RS = "" }
    { gsub(/\n/, " ") }
    /^ReparentNotify/ { match($0, /event 0x[0-9a-f]+, window 0x[0-9a-f]+, parent 0x[0-9a-f]+/)
                        split(substr($0, RSTART, RLENGTH), f, /[ ,]+/); print "reparent", f[4], f[6] }
    /^ConfigureNotify/ { match($0, /event 0x[0-9a-f]+, window 0x[0-9a-f]+, \([-0-9]+,[-0-9]+\), width [0-9]+, height [0-9]+/)
                         split(substr($0, RSTART, RLENGTH), f, /[ ,()]+/); print "configure", f[4], f[5], f[6], f[8], f[10] }
    /^MapNotify/ { match($0, /event 0x[0-9a-f]+, window 0x[0-9a-f]+/)
                   split(substr($0, RSTART, RLENGTH), f, /[ ,]+/); print "map", f[4] }' "$work/events")
client=$(printf '0x%x' "$window")
frame=$(awk -v c="$client" '$1 == "reparent" && $2 == c { p = $3 } END { print p }' <<<"$events")
[ -n "$frame" ] || { echo "$events"; fail "the window manager did not frame the main window $client"; }
# Its place when it is mapped: the frame's last configuration before its map.
designed="$window_left $window_top $window_width $window_height"
at_map=$(awk -v f="$frame" '$2 != f { next } $1 == "configure" { g = $3 " " $4 " " $5 " " $6 } $1 == "map" { print g; exit }' <<<"$events")
[ "$at_map" = "$designed" ] || { echo "$events"; fail "frame $frame mapped at \"$at_map\", not \"$designed\" (left top width height)"; }
after=$(awk -v f="$frame" '$2 != f { next } $1 == "map" { mapped = 1; next } mapped && $1 == "configure" { print $3, $4, $5, $6 }' <<<"$events" | sort -u)
[ -z "$after" ] || [ "$after" = "$designed" ] || { echo "$events"; fail "frame $frame changed after its map: $after"; }
echo "the main window was mapped once at its designed place and outer size ($designed), frame included, and stayed so"

# No window manager: nothing answers, and the window is fitted as one without a frame.
kill "$app" 2>/dev/null
wait "$app" 2>/dev/null || true
stop_desktop
unset wm xvfb # ended; the exit stops only what comes next
start_xvfb || fail "no X server"
env -u QT_QPA_PLATFORM HOME="$work/home" XDG_RUNTIME_DIR="$work" LANGUAGE=de "$program" >"$work/log" 2>&1 &
app=$!
window=$(wait_main_window 60) || { cat "$work/log"; fail "no main window without a window manager"; }
place=""
for _ in $(seq 50); do
    eval "$(xdotool getwindowgeometry --shell "$window")"
    place="$X $Y $WIDTH $HEIGHT"
    [ "$place" = "$designed" ] && break
    sleep 0.1
done
[ "$place" = "$designed" ] || fail "without a window manager the main window is at \"$place\", not \"$designed\""
echo "without a window manager the main window is at its designed place and size ($designed)"
