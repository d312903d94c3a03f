#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Zettlon contributors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Measures texts in a screenshot. Boxes are given in the window's logical
pixels and scaled by SCALE to the picture's pixels.

  picture.py ink-height PNG SCALE X Y W H   rows of the box that hold text
  picture.py contrast PNG SCALE X Y W H     contrast of the text in the box
  picture.py luminance PNG SCALE X Y        relative luminance of one pixel
  picture.py outline PNG SCALE X Y W H      contrast of the outline drawn on the
                                            box's edge against what lies just
                                            outside it, on its weakest side
  picture.py shades PNG SCALE X Y W H       colours of the box between its text
                                            and its background (none in a bitmap face)

Contrast and luminance are those of the web's accessibility guidelines
(WCAG 2): the box's commonest colour is its background, the colour farthest
from it the text's."""

import sys
from collections import Counter

from PIL import Image


def luminance(rgb):
    def channel(v):
        c = v / 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = rgb[:3]
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b)


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def box(picture, scale, x, y, w, h):
    s = float(scale)
    return picture.crop((round(x * s), round(y * s), round((x + w) * s), round((y + h) * s)))


def background(part):
    return Counter(part.getdata()).most_common(1)[0][0]


def ink_height(part):
    back = background(part)
    rows = [y for y in range(part.height)
            if any(contrast(part.getpixel((x, y)), back) > 2 for x in range(part.width))]
    return rows[-1] - rows[0] + 1 if rows else 0


def text_contrast(part):
    back = background(part)
    return max(contrast(c, back) for c in set(part.getdata()))


def shades(part):
    """The colours that are neither the background nor the ink farthest from
    it: the grey steps of anti-aliased glyphs."""
    back = background(part)
    colours = set(part.getdata())
    ink = max(colours, key=lambda c: contrast(c, back))
    return len(colours - {back, ink})


def outline_contrast(picture, scale, x, y, w, h):
    """On each side of the box, at its middle, the line's pixel (on the edge
    or one inside) farthest from the pixel just outside; the least of the four."""
    s = float(scale)
    left, top = round(x * s), round(y * s)
    right, bottom = round((x + w) * s) - 1, round((y + h) * s) - 1
    cx, cy = (left + right) // 2, (top + bottom) // 2
    sides = [((cx, top), (cx, top + 1), (cx, top - 1)), ((cx, bottom), (cx, bottom - 1), (cx, bottom + 1)),
             ((left, cy), (left + 1, cy), (left - 1, cy)), ((right, cy), (right - 1, cy), (right + 1, cy))]
    return min(max(contrast(picture.getpixel(a), picture.getpixel(out)),
                   contrast(picture.getpixel(b), picture.getpixel(out))) for a, b, out in sides)


def main(args):
    what, path, scale = args[0], args[1], args[2]
    numbers = [int(a) for a in args[3:]]
    picture = Image.open(path).convert("RGB")
    if what == "ink-height":
        print(ink_height(box(picture, scale, *numbers)))
    elif what == "contrast":
        print(f"{text_contrast(box(picture, scale, *numbers)):.2f}")
    elif what == "outline":
        print(f"{outline_contrast(picture, scale, *numbers):.2f}")
    elif what == "shades":
        print(shades(box(picture, scale, *numbers)))
    elif what == "luminance":
        x, y = numbers
        print(f"{luminance(picture.getpixel((round(x * float(scale)), round(y * float(scale))))):.3f}")
    else:
        sys.exit(f"unknown measure {what}")


if __name__ == "__main__":
    main(sys.argv[1:])
