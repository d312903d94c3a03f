#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zettlon contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# The main window under a window manager: once framed, its outer size is the
# designed 1007 x 703, frame included, and it stays so.
#   window_fits_frame.sh PROGRAM
set -euo pipefail
program=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
. "$here/x11.sh"
cleanup() {
    [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
    stop_desktop
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

start_desktop || fail "no X server with a window manager"
mkdir -p "$work/home"
env -u QT_QPA_PLATFORM HOME="$work/home" XDG_RUNTIME_DIR="$work/home" LANGUAGE=de "$program" >"$work/log" 2>&1 &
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
    [ "$size" = 1007x703 ] && break
    sleep 0.1
done
[ "$size" = 1007x703 ] || fail "outer size $size, not 1007x703"
# No late second fitting.
sleep 2.5
[ "$(outer)" = 1007x703 ] || fail "outer size $(outer) after a while"
echo "the main window fits its frame: 1007x703 outer"
