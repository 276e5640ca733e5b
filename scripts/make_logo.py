#!/usr/bin/env python3
"""Draws the emblem of Kerekvárda: a heraldic shield, per fess red and blue,
a silver tower in chief and a golden wheel in base.

    make_logo.py [OUT.jpg]   the picture of the first printed page: on white,
                             60 x 62 pixels (data/logo.jpg by default)
    make_logo.py --icons DIR the program's icon: DIR/SIZExSIZE/NAME.png for 48,
                             64, 128 and 256 pixels, the emblem centred on a
                             transparent square

Needs ImageMagick's `convert`. The pictures are drawn at four times their
size and scaled down for smooth edges."""
import math
import os
import subprocess
import sys

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ICON_NAME = "hu.kerekvarda.vkt10002"
ICON_SIZES = (48, 64, 128, 256)
BOX_W, BOX_H = 60, 62          # the emblem's own box

# Shield outline: flat top, straight sides, pointed base.
shield = [(6, 3), (54, 3), (54, 30)]
for i in range(1, 12):           # right curve down to the point
    t = i / 12
    shield.append((54 - 24 * math.sin(t * math.pi / 2) ** 1.2, 30 + 28 * t ** 0.9))
shield.append((30, 59))
for i in range(11, 0, -1):       # left curve back up
    t = i / 12
    shield.append((6 + 24 * math.sin(t * math.pi / 2) ** 1.2, 30 + 28 * t ** 0.9))
shield.append((6, 30))

tower = [(23, 27), (23, 13), (21.5, 13), (21.5, 8), (25, 8), (25, 10.5), (28.2, 10.5), (28.2, 8),
         (31.8, 8), (31.8, 10.5), (35, 10.5), (35, 8), (38.5, 8), (38.5, 13), (37, 13), (37, 27)]
cx, cy, r = 30, 42, 9

# The shapes in drawing order: (kind, fill, stroke, stroke width, geometry).
# Blue base: the whole shield, then the red chief as a rectangle over the
# upper part inside the straight sides.
shapes = [("polygon", "#1f4e9c", None, 0, shield),
          ("rectangle", "#c8202f", None, 0, ((6, 3), (54, 29))),
          # Silver tower with three merlons, a gate and a window.
          ("polygon", "#f2f2f2", "#333333", 0.6, tower),
          ("roundrectangle", "#333333", None, 0, ((27.5, 20), (32.5, 27), 1.5)),
          ("rectangle", "#333333", None, 0, ((29, 14), (31, 17))),
          # Golden wheel: rim, eight spokes and hub.
          ("circle", None, "#f2c230", 2, ((cx, cy), r))]
for k in range(8):
    a = k * math.pi / 4
    shapes.append(("line", None, "#f2c230", 1.2, ((cx, cy), (cx + r * math.cos(a), cy + r * math.sin(a)))))
shapes += [("circle", "#f2c230", None, 0, ((cx, cy), 2.4)),
           # Gold border of the shield.
           ("polygon", None, "#b8901c", 1.6, shield)]


def magick_draws(scale, dx=0.0, dy=0.0):
    """The shapes as ImageMagick -draw primitives at a scale and offset."""
    def p(x, y):
        return f"{(x + dx) * scale:.1f},{(y + dy) * scale:.1f}"
    draws = []
    for kind, fill, stroke, width, g in shapes:
        style = "" if kind == "line" else f"fill {repr(fill) if fill else 'none'} "
        style += f"stroke {repr(stroke)} stroke-width {width * scale} " if stroke else "stroke none "
        if kind == "polygon":
            draws.append(style + "polygon " + " ".join(p(x, y) for x, y in g))
        elif kind == "rectangle":
            draws.append(style + f"rectangle {p(*g[0])} {p(*g[1])}")
        elif kind == "roundrectangle":
            draws.append(style + f"roundrectangle {p(*g[0])} {p(*g[1])} {g[2] * scale},{g[2] * scale}")
        elif kind == "circle":
            (x, y), radius = g
            draws.append(style + f"circle {p(x, y)} {p(x + radius, y)}")
        elif kind == "line":
            draws.append(style + f"line {p(*g[0])} {p(*g[1])}")
    return draws


def picture(out):
    S = 4
    cmd = ["convert", "-size", f"{BOX_W * S}x{BOX_H * S}", "xc:white"]
    for d in magick_draws(S):
        cmd += ["-draw", d]
    cmd += ["-resize", f"{BOX_W}x{BOX_H}!", "-quality", "92", "-sampling-factor", "1x1", "-strip", out]
    subprocess.run(cmd, check=True)
    print(out)


def icons(folder):
    side = max(BOX_W, BOX_H)
    for size in ICON_SIZES:
        S = 4 * size / side
        cmd = ["convert", "-size", f"{4 * size}x{4 * size}", "xc:none"]
        for d in magick_draws(S, dx=(side - BOX_W) / 2):
            cmd += ["-draw", d]
        os.makedirs(os.path.join(folder, f"{size}x{size}"), exist_ok=True)
        path = os.path.join(folder, f"{size}x{size}", ICON_NAME + ".png")
        cmd += ["-resize", f"{size}x{size}!", "-strip", "-define", "png:exclude-chunks=date,time", path]
        subprocess.run(cmd, check=True)
        print(path)


if len(sys.argv) > 2 and sys.argv[1] == "--icons":
    icons(sys.argv[2])
else:
    picture(sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "data", "logo.jpg"))
