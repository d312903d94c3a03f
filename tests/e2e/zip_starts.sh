#!/usr/bin/env bash
# The portable Windows build as a user gets it: unpacked into a folder whose
# name has a blank and an umlaut, it holds exactly what it needs and starts
# under wine, in a fresh wine prefix, to its main window.
#   zip_starts.sh ZIP
set -euo pipefail
zip=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
cleanup() {
    [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
    WINEPREFIX="$work/prefix" "$(command -v wineserver || echo /usr/lib/wine/wineserver)" -k 2>/dev/null || true
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

folder="$work/Zettlon für Schulen"
mkdir -p "$folder"
(cd "$folder" && unzip -q "$zip")
top=$(basename "$zip" .zip)
expected="$top/
$top/Qt6Core.dll
$top/Qt6Gui.dll
$top/Qt6Widgets.dll
$top/fonts/
$top/fonts/ms_sans_serif.ttf
$top/libgcc_s_seh-1.dll
$top/libstdc++-6.dll
$top/libwinpthread-1.dll
$top/platforms/
$top/platforms/qwindows.dll
$top/styles/
$top/styles/qwindowsvistastyle.dll
$top/translations/
$top/translations/qtbase_de.qm
$top/zettlon.exe"
actual=$(cd "$folder" && find "$top" -mindepth 0 \( -type d -printf '%p/\n' -o -printf '%p\n' \) | LC_ALL=C sort)
[ "$actual" = "$(LC_ALL=C sort <<<"$expected")" ] || fail "the zip holds:
$actual"

for n in $(seq 141 190); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
Xvfb "$display" -screen 0 1280x1024x24 -noreset -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.05; done
export DISPLAY=$display WINEPREFIX="$work/prefix"
"$here/../../tools/wine-run" "$folder/$top/zettlon.exe" >"$work/zettlon.log" 2>&1 &
app=$!
for _ in $(seq 240); do
    for w in $(xdotool search --onlyvisible --name '^Zettlon$' 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$w")"
        if [ "$WIDTH" -ge 977 ] && [ "$HEIGHT" -ge 669 ]; then
            echo "zip: zettlon.exe started to its main window from \"$folder\""
            exit 0
        fi
    done
    kill -0 "$app" 2>/dev/null || { cat "$work/zettlon.log"; fail "zettlon.exe ended"; }
    sleep 0.5
done
cat "$work/zettlon.log"
fail "no main window"
