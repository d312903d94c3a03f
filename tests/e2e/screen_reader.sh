#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zettlon contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under a window manager with the desktop's accessibility
# bus (AT-SPI, on a session D-Bus of the test's own), read and driven by a
# client that caches names as a screen reader does (screen_reader.py).
#   screen_reader.sh PROGRAM
set -euo pipefail

program=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/x11.sh"
work=$(mktemp -d)
clean_up_at_exit

start_desktop || fail "no X server with a window manager"
mkdir -p "$work/home" "$work/Umfrage"
chmod 700 "$work/home"
# Result files are already there, as in a folder a series goes on in.
printf 'Die Auflistung der Daten beginnt.\r\n\r\nDie Auflistung der Daten ist beendet.\r\n' >"$work/Umfrage/Alt1.txt"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/home" LANGUAGE=de
# The session bus starts the accessibility bus when the program asks for it.
dbus-run-session -- bash -c '
    env -u QT_QPA_PLATFORM QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$1" >"$2/zettlon.log" 2>&1 &
    app=$!
    status=0
    /usr/bin/python3 -u "$3/screen_reader.py" "$2/Umfrage" || status=$?
    kill "$app" 2>/dev/null || true
    [ "$status" -eq 0 ] || cat "$2/zettlon.log" >&2
    exit "$status"
' screen_reader "$program" "$work" "$here"
