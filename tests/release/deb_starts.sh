#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zettlon contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as a system gets it: unpacked into a scratch root, its
# dependencies named, its desktop entry and AppStream file valid, and the
# installed program started to its main window in a real X window.
#   deb_starts.sh PACKAGE_FOLDER
set -euo pipefail
deb=$(ls "$1"/zettlon_*.deb | head -n 1)
work=$(mktemp -d)
. "$(dirname "$0")/../e2e/x11.sh"
cleanup() {
    [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
    stop_desktop
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6gui6 libqt6core6 fonts-liberation fonts-wine qt6-translations-l10n; do
    [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done

root="$work/root"
dpkg -x "$deb" "$root"
for f in usr/bin/zettlon usr/share/applications/org.zettlon.Zettlon.desktop \
         usr/share/metainfo/org.zettlon.Zettlon.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/org.zettlon.Zettlon.svg \
         usr/share/icons/hicolor/48x48/apps/org.zettlon.Zettlon.png \
         usr/share/icons/hicolor/128x128/apps/org.zettlon.Zettlon.png; do
    [ -s "$root/$f" ] || fail "$f is not in the package"
done
desktop-file-validate "$root/usr/share/applications/org.zettlon.Zettlon.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.zettlon.Zettlon.metainfo.xml"

start_desktop || fail "no X server with a window manager"
HOME="$work" XDG_RUNTIME_DIR="$work" env -u QT_QPA_PLATFORM "$root/usr/bin/zettlon" >"$work/log" 2>&1 &
app=$!
wait_main_window 60 >/dev/null || { cat "$work/log"; fail "no main window"; }
echo "package: the installed zettlon started to its main window"
