"""The house style: palette, outline weight and small SVG building blocks.

All drawings use design points; a dark navy outline of OUTLINE_W points, flat
fills, one highlight and one shade per shape.
"""

import math

from velkaro_assets.svg import fmt, pts

INK = "#23263a"
OUTLINE_W = 2.4
FONT = "DejaVu Sans"

WHITE = "#fbfbf7"
CREAM = "#fff4d6"
RED = "#e8443e"
RED_D = "#b02a35"
ORANGE = "#ff8c32"
YELLOW = "#ffc928"
YELLOW_D = "#e09c00"
GREEN = "#45b04f"
GREEN_D = "#2e7f38"
TEAL = "#27b9a8"
BLUE = "#3d7be0"
BLUE_D = "#2756a8"
SKY = "#8fd3f7"
PURPLE = "#8a5cd6"
GREY = "#8d93a6"
GREY_L = "#d7dbe5"
GREY_D = "#4a4f63"
TYRE = "#2c2e3a"
GLASS = "#9fdcf7"
GLASS_L = "#d6f1ff"
BROWN = "#a8683a"
BROWN_D = "#7a4623"
SAND = "#ddb062"


def poly(points, fill, stroke=None, width=OUTLINE_W, extra=""):
    s = f' stroke="{stroke}" stroke-width="{fmt(width)}" stroke-linejoin="round"' if stroke else ""
    return f'<polygon points="{pts(points)}" fill="{fill}"{s}{extra}/>'


def polyline(points, stroke, width, extra=""):
    return (f'<polyline points="{pts(points)}" fill="none" stroke="{stroke}" '
            f'stroke-width="{fmt(width)}" stroke-linejoin="round" stroke-linecap="round"{extra}/>')


def rect(x, y, w, h, fill, r=0, stroke=None, width=OUTLINE_W, extra=""):
    s = f' stroke="{stroke}" stroke-width="{fmt(width)}"' if stroke else ""
    return (f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}" '
            f'rx="{fmt(r)}" fill="{fill}"{s}{extra}/>')


def circle(cx, cy, r, fill, stroke=None, width=OUTLINE_W, extra=""):
    s = f' stroke="{stroke}" stroke-width="{fmt(width)}"' if stroke else ""
    return f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" fill="{fill}"{s}{extra}/>'


def line(x1, y1, x2, y2, stroke, width, extra=""):
    return (f'<line x1="{fmt(x1)}" y1="{fmt(y1)}" x2="{fmt(x2)}" y2="{fmt(y2)}" '
            f'stroke="{stroke}" stroke-width="{fmt(width)}" stroke-linecap="round"{extra}/>')


def path(d, fill, stroke=None, width=OUTLINE_W, extra=""):
    s = (f' stroke="{stroke}" stroke-width="{fmt(width)}" stroke-linejoin="round" '
         f'stroke-linecap="round"' if stroke else "")
    return f'<path d="{d}" fill="{fill}"{s}{extra}/>'


def text(x, y, s, size, fill=WHITE, anchor="middle", weight="bold", outline=None,
         outline_w=0, extra=""):
    esc = s.replace("&", "&amp;").replace("<", "&lt;")
    base = (f'x="{fmt(x)}" y="{fmt(y)}" font-family="{FONT}" font-size="{fmt(size)}" '
            f'font-weight="{weight}" text-anchor="{anchor}"{extra}')
    out = ""
    if outline:
        out += (f'<text {base} fill="{outline}" stroke="{outline}" '
                f'stroke-width="{fmt(outline_w)}" stroke-linejoin="round">{esc}</text>')
    return out + f'<text {base} fill="{fill}">{esc}</text>'


def group(body, transform=None, extra=""):
    t = f' transform="{transform}"' if transform else ""
    return f"<g{t}{extra}>{body}</g>"


def star(cx, cy, r_out, r_in, n=5, rot=-90):
    out = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def regular(cx, cy, r, n, rot=0):
    return [(cx + r * math.cos(math.radians(rot + 360 * i / n)),
             cy + r * math.sin(math.radians(rot + 360 * i / n))) for i in range(n)]


def darker(hex_colour, k=0.75):
    h = hex_colour.lstrip("#")
    r, g, b = (int(h[i:i + 2], 16) for i in (0, 2, 4))
    return "#%02x%02x%02x" % (int(r * k), int(g * k), int(b * k))


def lighter(hex_colour, k=0.35):
    h = hex_colour.lstrip("#")
    r, g, b = (int(h[i:i + 2], 16) for i in (0, 2, 4))
    return "#%02x%02x%02x" % tuple(int(c + (255 - c) * k) for c in (r, g, b))


class Picture:
    """One picture: name, size in points, SVG body centred on (0, 0)."""

    def __init__(self, name, w, h, body, defs="", dest="Scene", centred=True):
        self.name = name
        self.w = w
        self.h = h
        self.body = body
        self.defs = defs
        self.dest = dest  # an atlas name, or "file"
        self.centred = centred
