#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zettlon contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# The main window under a window manager: once framed, its outer size is the
# designed one, frame included, and it stays so.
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
# No late second fitting.
sleep 2.5
[ "$(outer)" = "${window_width}x$window_height" ] || fail "outer size $(outer) after a while"
echo "the main window fits its frame: ${window_width}x$window_height outer"
