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
# shellcheck source=x11.sh
. "$here/x11.sh"
load_design "$program" || exit 1
work=$(mktemp -d "${TMPDIR:-/tmp}/zettlon-XXXXXX") # no "." in its name
clean_up_at_exit

start_desktop || fail "no X server with a window manager"
mkdir -p "$work/home" "$work/Umfrage"
chmod 700 "$work/home"
# Result files are already there, as in a folder a series goes on in.
printf 'Die Auflistung der Daten beginnt.\r\n\r\nDie Auflistung der Daten ist beendet.\r\n' >"$work/Umfrage/Alt1.txt"
export HOME="$work/home" XDG_RUNTIME_DIR="$work" LANGUAGE=de
unset QT_QPA_PLATFORM
# The session bus starts the accessibility bus when the reader asks for it.
status=0
dbus-run-session -- /usr/bin/python3 -u "$here/screen_reader.py" "$program" "$work/Umfrage" "$work/zettlon.log" ||
    status=$?
[ "$status" -eq 0 ] || cat "$work/zettlon.log" >&2
exit "$status"
