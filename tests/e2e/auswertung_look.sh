#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zettlon contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# The evaluation window photographed as a user sees it, under a window
# manager: drawn 1:1, at 200 % (QT_SCALE_FACTOR=2) and under qt6ct's dark
# scheme, with a series of 40 questionnaires and the summary of its yes/no
# question; measured: the picture's bars grow with the scale, and under the
# dark scheme the picture is dark with its texts in contrast to it.
#   auswertung_look.sh PROGRAM [SHOT_FOLDER]
set -euo pipefail

program=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/zettlon-XXXXXX")
shots=${2:-$work}
mkdir -p "$shots"
shots=$(readlink -f "$shots")
. "$here/x11.sh"
clean_up_at_exit

# A series as a class typed it: 40 questionnaires, number 7 missing, one file spoilt.
mkdir -p "$work/Umfrage" "$work/home" "$work/config/qt6ct"
classes=(9a 9b 10a 10b)
wishes=("mehr Sport" "längere Pausen" "Ruhe" "eine Schülerzeitung")
for n in $(seq 1 41); do
    [ "$n" -eq 7 ] && continue
    {
        printf 'Die Auflistung der Daten beginnt.\r\n'
        printf 'Klasse = %s\r\n' "${classes[$((n * 7 % 4))]}"
        printf 'Alter = %s\r\n' $((13 + n * 7 % 5))
        [ $((n % 5)) -ne 0 ] && printf 'W\xfcnsche = %s\r\n' "$(printf '%s' "${wishes[$((n * 3 % 4))]}" | iconv -f UTF-8 -t CP1252)"
        [ $((n % 9)) -ne 0 ] && printf 'Raucher = %s\r\n' "$([ $((n % 3)) -eq 0 ] && echo Ja || echo Nein)"
        printf '\r\nDie Auflistung der Daten ist beendet.\r\n'
    } >"$work/Umfrage/Ergebniss$n.txt"
done
printf 'kaputt\r\n' >"$work/Umfrage/Ergebniss42.txt"
cat >"$work/config/qt6ct/qt6ct.conf" <<CONF
[Appearance]
color_scheme_path=/usr/share/qt6ct/colors/darker.conf
custom_palette=true
style=Fusion
CONF

# Starts the program on a desktop of its own, shows the yes/no question's
# summary and photographs the window into $shots/NAME.png.
photograph() { # name, environment...
    local name=$1 window
    shift
    start_desktop || fail "no X server with a window manager"
    env -u QT_QPA_PLATFORM HOME="$work/home" XDG_RUNTIME_DIR="$work" LANGUAGE=de "$@" \
        "$program" "$work/Umfrage/Ergebniss1.txt" >"$work/$name.log" 2>&1 &
    app=$!
    window=""
    for _ in $(seq 240); do
        window=$(xdotool search --onlyvisible --name 'Ergebniss – Zettlon Auswertung$' 2>/dev/null | head -1) || true
        [ -n "$window" ] && break
        sleep 0.25
    done
    [ -n "$window" ] || { cat "$work/$name.log"; fail "$name: no window"; }
    sleep 1
    xdotool key --delay 100 alt+a
    xdotool type --delay 100 R
    sleep 1.5
    import -window "$window" "$shots/$name.png"
    kill "$app"
    wait "$app" 2>/dev/null || true
    app=""
    stop_desktop
    # Ended: the clean-up at exit has nothing of them left to end.
    unset wm xvfb
}

chmod 700 "$work/home"
photograph auswertung
XVFB_SCREEN=2560x2048x24 photograph auswertung-200 QT_SCALE_FACTOR=2
photograph auswertung-dunkel XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORMTHEME=qt6ct

/usr/bin/python3 - "$shots" <<'PY' || fail "the pictures are not as they should be"
import sys
from PIL import Image

folder = sys.argv[1]
YES, NO = (0x2e, 0x7d, 0x32), (0xc6, 0x28, 0x28)


def luminance(rgb):
    def channel(v):
        c = v / 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    return 0.2126 * channel(rgb[0]) + 0.7152 * channel(rgb[1]) + 0.0722 * channel(rgb[2])


def bar(name, colour):
    """The bar's box: its rows and its longest run of pixels."""
    picture = Image.open(f"{folder}/{name}.png").convert("RGB")
    pixels = picture.load()
    rows = [y for y in range(picture.height) if any(pixels[x, y] == colour for x in range(0, picture.width, 2))]
    if not rows:
        sys.exit(f"{name}: no bar of colour {colour}")
    y = rows[len(rows) // 2]
    xs = [x for x in range(picture.width) if pixels[x, y] == colour]
    return picture, pixels, len(rows), min(xs), max(xs), y


ok = True
_, _, thick1, left1, right1, _ = bar("auswertung", YES)
_, _, thick2, left2, right2, _ = bar("auswertung-200", YES)
print(f"Ja bar: {thick1} pixels high at 100 %, {thick2} at 200 %")
if abs(thick2 - 2 * thick1) > 2:
    print("the bar does not grow with the scale")
    ok = False
picture, pixels, thick, left, right, y = bar("auswertung-dunkel", NO)
background = pixels[right + 3, y]
# The count beside the bar: the pixels farthest from the background there.
text = max((pixels[x, yy] for x in range(right + 4, min(picture.width, right + 200))
            for yy in range(y - thick, y + thick)), key=lambda p: abs(luminance(p) - luminance(background)))
high, low = sorted((luminance(text), luminance(background)), reverse=True)
contrast = (high + 0.05) / (low + 0.05)
print(f"dark: background {background}, text {text}, contrast {contrast:.1f}:1")
if luminance(background) > 0.1 or contrast < 4.5:
    print("the picture is not dark, or its texts are not in contrast")
    ok = False
sys.exit(0 if ok else 1)
PY
echo "auswertung look: 1:1, 200 % and dark photographed into $shots"
