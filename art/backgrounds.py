"""The three city strips (640 points wide, seamless when repeated) and the
smoke particle.  The far strip carries the sky, so it is opaque; the nearer
two are skylines over transparency.  Buildings that cross the right edge are
drawn again one width to the left, which makes the strip wrap."""

import random

from style import Picture, circle, rect

STRIP_W, STRIP_H = 640, 320
GROUND = 320 - 85  # picture y of the ground's top edge

LAYERS = {
    # depth: (seed, colour, window colour, min h, max h, min w, max w)
    3: (31, "#b9d3ea", "#cfe2f3", 70, 150, 24, 52),
    2: (47, "#86a9cc", "#a9c6e2", 50, 120, 30, 60),
    1: (59, "#4f6f95", "#f7d77a", 30, 95, 34, 70),
}


def building(x, base, w, h, colour, window, rng, depth):
    out = [rect(x, base - h, w, h + 100, colour)]
    kind = rng.randrange(4)
    if kind == 0:
        out.append(rect(x + w * 0.3, base - h - 10, w * 0.4, 10, colour))
    elif kind == 1:
        out.append(rect(x + w * 0.45, base - h - 22, 2.5, 22, colour))
    elif kind == 2 and depth == 1:
        tx = x + w * 0.25
        out.append(rect(tx, base - h - 14, 14, 10, colour))
        out.append(rect(tx + 2, base - h - 4, 2, 4, colour) + rect(tx + 10, base - h - 4, 2, 4, colour))
    gap = 4 if depth == 1 else 5
    ww = 5 if depth == 1 else 4
    wh = 6 if depth == 1 else 4
    cols = max(1, int((w - gap) // (ww + gap)))
    left = x + (w - (cols * (ww + gap) - gap)) / 2
    y = base - h + 7
    while y < base - 8:
        for c in range(cols):
            lit = rng.random() < (0.45 if depth == 1 else 0.7)
            if lit:
                out.append(rect(left + c * (ww + gap), y, ww, wh, window,
                                extra=' opacity="0.9"' if depth == 1 else ""))
        y += wh + gap + 1
    return "".join(out)


def skyline(depth, width=STRIP_W, height=STRIP_H, lift=0):
    seed, colour, window, hmin, hmax, wmin, wmax = LAYERS[depth]
    rng = random.Random(seed + lift)
    base = height - 85 + 6
    out = []
    x = 0.0
    items = []
    while x < width:
        w = rng.uniform(wmin, wmax)
        h = rng.uniform(hmin, hmax) + lift
        items.append((x, w, h, rng.random()))
        gap = rng.uniform(-6, 4)
        # a sliver of sky between two buildings reads as a seam, not a gap
        x += w + (gap if gap <= 0 or gap >= 2.5 else -1)
    for x, w, h, s in items:
        for shift in (0, -width) if x + w > width else (0,):
            out.append(building(x + shift, base, w, h, colour, window, random.Random(int(s * 1e6)),
                                depth))
    if depth == 1:
        # trees along the foot of the near strip
        r2 = random.Random(seed * 3)
        tx = 0.0
        while tx < width:
            r = r2.uniform(9, 15)
            for shift in (0, -width, width):
                out.append(circle(tx + shift, base - r * 0.6, r, "#3f7a5a"))
            tx += r2.uniform(14, 30)
    return "".join(out)


def sky():
    return ('<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#4aa8f0"/><stop offset="0.75" stop-color="#bfe8ff"/>'
            '<stop offset="1" stop-color="#e4f6ff"/></linearGradient>'
            + rect(0, 0, STRIP_W, STRIP_H, "url(#sky)")
            + "".join(cloud(x, y, s) for x, y, s in ((90, 60, 1.0), (330, 40, 1.3), (540, 85, 0.8))))


def cloud(x, y, s):
    c = "#ffffff"
    return (f'<g opacity="0.85">' + circle(x, y, 16 * s, c) + circle(x + 18 * s, y - 8 * s, 20 * s, c)
            + circle(x + 38 * s, y, 15 * s, c) + rect(x - 4 * s, y, 46 * s, 14 * s, c, r=7 * s)
            + "</g>")


def fire():
    return ('<radialGradient id="f" cx="0.5" cy="0.5" r="0.5">'
            '<stop offset="0" stop-color="#ffffff" stop-opacity="1"/>'
            '<stop offset="0.4" stop-color="#ffffff" stop-opacity="0.55"/>'
            '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient>'
            + circle(0, 0, 16, "url(#f)"))


def pictures():
    return [
        Picture("Distant City-3.png", STRIP_W, STRIP_H, sky() + skyline(3), dest="file",
                centred=False),
        Picture("Distant City-2.png", STRIP_W, STRIP_H, skyline(2), dest="file", centred=False),
        Picture("Distant City-1.png", STRIP_W, STRIP_H, skyline(1), dest="file", centred=False),
        Picture("fire.png", 32, 32, fire(), dest="file"),
    ] + platform_pictures()


PLATFORM_W, PLATFORM_H = 480, 256


def strata(seed, fill, bands, shades):
    """A ground tile's body: bands of earth with stepped edges, and stones in
    the given shades drawn again across the seam. Seamless across its width."""
    rng = random.Random(seed)
    w, h = PLATFORM_W, PLATFORM_H
    out = [rect(0, 0, w, h, fill)]
    for y0, col in bands:
        pts = []
        for i in range(0, 13):
            x = i * w / 12
            pts.append((x, y0 + (6 * ((i * 7) % 3) - 6 if i not in (0, 12) else 0)))
        d = "M 0,%g " % pts[0][1] + " ".join("L %g,%g" % p for p in pts[1:]) + f" L {w},{h} L 0,{h} Z"
        out.append(f'<path d="{d}" fill="{col}"/>')
    stones = []
    for _ in range(90):
        x, y = rng.uniform(0, w), rng.uniform(22, h - 4)
        rx, ry = rng.uniform(3, 9), rng.uniform(2, 5)
        shade = rng.choice(shades)
        stones.append((x, y, rx, ry, shade))
    for x, y, rx, ry, shade in stones:
        for sx in (-w, 0, w):
            out.append(f'<ellipse cx="{x + sx:.1f}" cy="{y:.1f}" rx="{rx:.1f}" ry="{ry:.1f}" '
                       f'fill="{shade}"/>')
    return "".join(out)


def platform():
    """Ground texture: grass on top, layered earth with stones below.
    A ground piece shows its top 87 points."""
    out = [strata(5, "#9a6236", ((40, "#8d5830"), (95, "#82512c"), (160, "#774a28"),
                                 (215, "#8d5830")), ("#b98055", "#6e4323", "#c48d62"))]
    out.append(surface(14, "#58b84a", "#7fd16a", 5, 48, 9, "#3e8a3a", 0.6))
    return "".join(out)


def surface(depth, fill, light, light_h, scallops, drop, edge, edge_opacity):
    """A ground tile's top layer: depth points of fill, a lit strip light_h
    high, scallops hanging drop points below it, a thin dark edge under it."""
    w = PLATFORM_W
    out = [rect(0, 0, w, depth, fill), rect(0, 0, w, light_h, light)]
    sw = w / scallops if scallops else 0
    for i in range(scallops):
        x = i * sw
        out.append(f'<path d="M {x:.1f},{depth - 1:g} Q {x + sw / 2:.1f},{depth - 1 + drop:g} '
                   f'{x + sw:.1f},{depth - 1:g} Z" fill="{fill}"/>')
    out.append(rect(0, depth, w, 2, edge, extra=f' opacity="{edge_opacity:g}"'))
    return "".join(out)


def platform_pictures():
    return [Picture("platform.png", PLATFORM_W, PLATFORM_H, platform(), dest="platforms",
                    centred=False)]
