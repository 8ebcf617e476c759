"""SVG documents and their rendering with rsvg-convert.

Every picture is described in design points and rendered at the hd content
scale (2 px per point).  Documents are centred on the origin so that a body's
picture can be drawn around its body origin.
"""

import io
import subprocess

from PIL import Image

SCALE = 2


def fmt(v):
    """Short, stable number text for SVG attributes."""
    s = f"{v:.3f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pts(points):
    return " ".join(f"{fmt(x)},{fmt(y)}" for x, y in points)


def document(w, h, body, defs="", centred=True):
    """A complete SVG of w x h points (rendered 2w x 2h px)."""
    x0, y0 = (-w / 2, -h / 2) if centred else (0, 0)
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" '
        'xmlns:xlink="http://www.w3.org/1999/xlink" '
        f'width="{int(round(w * SCALE))}" height="{int(round(h * SCALE))}" '
        f'viewBox="{fmt(x0)} {fmt(y0)} {fmt(w)} {fmt(h)}">'
        f"<defs>{defs}</defs>{body}</svg>"
    )


def render(svg_text):
    """Render an SVG text to an RGBA image."""
    out = subprocess.run(
        ["rsvg-convert", "--format=png"],
        input=svg_text.encode("utf-8"),
        stdout=subprocess.PIPE,
        check=True,
    ).stdout
    img = Image.open(io.BytesIO(out))
    img.load()
    return img.convert("RGBA")
