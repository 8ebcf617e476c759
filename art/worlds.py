"""The worlds beside the city: a desert, a snowfield and the moon.

Each has what the city has: three strips 640 points wide that wrap (the far
one carries the sky and is opaque, the nearer two stand over transparency and
reach down to the ground line), and a ground tile of the city's size that
wraps across its width.  Then one card picture per world, the city's
included, for the world picker, and the lock laid over a card not yet bought.

Ridges are sums of whole sine waves over the strip's width, so they meet
themselves at the seam; a shape crossing an edge is drawn again one width
over."""

import math
import random

import backgrounds
import buttons
from backgrounds import PLATFORM_H, PLATFORM_W, STRIP_H, STRIP_W, strata, surface
from style import INK, OUTLINE_W, WHITE, Picture, circle, group, rect

HORIZON = STRIP_H - 85 + 6  # where the city's buildings stand


def wrapped(x, width, draw):
    """draw(x) once, and again one width over if the shape may cross an edge."""
    return "".join(draw(x + shift) for shift in (-width, 0, width))


def scatter(rng, start, make):
    """Shapes along the strip, left to right: make() draws one's numbers
    and returns its drawing at x and the step to the next."""
    out = []
    x = start
    while x < STRIP_W:
        draw, step = make()
        out.append(wrapped(x, STRIP_W, draw))
        x += step
    return "".join(out)


def ridge(seed, base, amp, waves, fill, step=4, extra=""):
    """A wrapping hill line at height base (picture y), filled down to the
    strip's foot. waves: how many whole waves the bumps may have."""
    rng = random.Random(seed)
    parts = [(rng.choice(waves), rng.uniform(0.4, 1.0), rng.uniform(0, 2 * math.pi))
             for _ in range(4)]
    total = sum(a for _, a, _ in parts)
    pts = []
    for i in range(0, STRIP_W // step + 1):
        x = i * step
        y = base - amp * sum(a * math.sin(2 * math.pi * k * x / STRIP_W + p)
                             for k, a, p in parts) / total
        pts.append(f"{x:g},{y:.1f}")
    d = "M 0,%d L " % STRIP_H + " L ".join(pts) + " L %d,%d Z" % (STRIP_W, STRIP_H)
    return f'<path d="{d}" fill="{fill}"{extra}/>'


def sky(ident, stops, height=STRIP_H):
    grad = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return (f'<linearGradient id="{ident}" x1="0" y1="0" x2="0" y2="1">{grad}</linearGradient>'
            + rect(0, 0, STRIP_W, height, f"url(#{ident})"))


def glow(ident, cx, cy, r, colour):
    return (f'<radialGradient id="{ident}" cx="0.5" cy="0.5" r="0.5">'
            f'<stop offset="0" stop-color="{colour}" stop-opacity="0.8"/>'
            f'<stop offset="1" stop-color="{colour}" stop-opacity="0"/></radialGradient>'
            + circle(cx, cy, r, f"url(#{ident})"))


# --- the desert ----------------------------------------------------------------


def mesa(x, base, w, h, colour, shade):
    """A flat-topped butte with sloping sides and a shaded face."""
    top = base - h
    body = (f'<path d="M {x:.1f},{base + 100} L {x + w * 0.12:.1f},{top + 6:.1f} '
            f'L {x + w * 0.2:.1f},{top:.1f} L {x + w * 0.78:.1f},{top:.1f} '
            f'L {x + w * 0.88:.1f},{top + 8:.1f} L {x + w:.1f},{base + 100} Z" fill="{colour}"/>')
    face = (f'<path d="M {x + w * 0.62:.1f},{top:.1f} L {x + w * 0.78:.1f},{top:.1f} '
            f'L {x + w * 0.88:.1f},{top + 8:.1f} L {x + w:.1f},{base + 100} '
            f'L {x + w * 0.7:.1f},{base + 100} Z" fill="{shade}"/>')
    band = rect(x + w * 0.16, top + h * 0.35, w * 0.66, 3, shade, extra=' opacity="0.6"')
    return body + face + band


def cactus(x, base, h, colour):
    """A saguaro: a trunk and two arms, rounded ends."""
    w = h * 0.16
    out = [rect(x - w / 2, base - h, w, h + 10, colour, r=w / 2)]
    for side, at, arm in ((-1, 0.55, 0.32), (1, 0.42, 0.26)):
        ax = x + side * w * 1.6
        ay = base - h * at
        out.append(rect(min(x, ax) - w / 4, ay - w / 2 + w * 0.4, abs(ax - x) + w / 2, w * 0.7,
                        colour, r=w * 0.35))
        out.append(rect(ax - w * 0.35, ay - h * arm, w * 0.7, h * arm + w * 0.4, colour,
                        r=w * 0.35))
    return "".join(out)


def boulder(rng, y, radii, stretch, fill, steps):
    """A stone half sunk in the ground, for scatter."""
    r = rng.uniform(*radii)
    return (lambda px: f'<ellipse cx="{px:.1f}" cy="{y:.1f}" rx="{r * stretch:.1f}" '
            f'ry="{r:.1f}" fill="{fill}"/>', rng.uniform(*steps))


def desert_far():
    out = [sky("sky-desert", (("0", "#56b2ec"), ("0.6", "#bfe3f0"), ("0.82", "#ffe2a8"),
                              ("1", "#fff0cc")))]
    out.append(glow("sun-desert", 478, 78, 80, "#fff6c8"))
    out.append(circle(478, 78, 30, "#fff7d4"))
    rng = random.Random(101)

    def butte():
        w, h = rng.uniform(70, 130), rng.uniform(45, 95)
        return (lambda px: mesa(px, HORIZON - 18, w, h, "#ebbd92", "#dda97f"),
                w + rng.uniform(30, 110))
    out.append(scatter(rng, 0.0, butte))
    out.append(ridge(102, HORIZON - 14, 8, (2, 3, 5), "#f3d3a6"))
    return "".join(out)


def desert_mid():
    rng = random.Random(111)

    def butte():
        w, h = rng.uniform(55, 100), rng.uniform(60, 115)
        return lambda px: mesa(px, HORIZON, w, h, "#dc9c62", "#c9874f"), w + rng.uniform(70, 160)
    out = [scatter(rng, 20.0, butte)]
    out.append(ridge(112, HORIZON - 34, 20, (2, 3, 4), "#e8b275"))
    out.append(ridge(113, HORIZON - 16, 10, (3, 5, 6), "#dfa466"))
    return "".join(out)


def desert_near():
    out = [ridge(121, HORIZON - 36, 26, (1, 2, 3), "#d08a45")]
    out.append(ridge(122, HORIZON - 12, 9, (3, 4, 6), "#c27b3b"))
    rng = random.Random(123)

    def saguaro():
        h = rng.uniform(44, 82)
        return lambda px: cactus(px, HORIZON - 8, h, "#3f7a5a"), rng.uniform(90, 190)
    out.append(scatter(rng, 30.0, saguaro))
    out.append(scatter(rng, 0.0, lambda: boulder(rng, HORIZON - 10, (4, 9), 1.6, "#a9652f", (50, 120))))
    return "".join(out)


# --- the snowfield -------------------------------------------------------------


def peak(x, base, w, h, colour, shade, snow=WHITE):
    """A mountain with a shaded flank and a snow cap with a ragged foot."""
    apex = (x + w / 2, base - h)
    body = (f'<path d="M {x:.1f},{base + 100} L {apex[0]:.1f},{apex[1]:.1f} '
            f'L {x + w:.1f},{base + 100} Z" fill="{colour}"/>')
    flank = (f'<path d="M {apex[0]:.1f},{apex[1]:.1f} L {x + w:.1f},{base + 100} '
             f'L {apex[0] + w * 0.1:.1f},{base + 100} Z" fill="{shade}"/>')
    depth = h * 0.36  # how far down the cap reaches
    half = w / 2 * depth / (h + 100)
    lx, rx, cy = apex[0] - half, apex[0] + half, apex[1] + depth
    cap = (f'<path d="M {apex[0]:.1f},{apex[1]:.1f} L {rx:.1f},{cy:.1f} '
           f'L {apex[0] + w * 0.08:.1f},{cy - h * 0.08:.1f} L {apex[0]:.1f},{cy + h * 0.02:.1f} '
           f'L {apex[0] - w * 0.07:.1f},{cy - h * 0.1:.1f} L {lx:.1f},{cy:.1f} Z" '
           f'fill="{snow}"/>')
    return body + flank + cap


def range_of_peaks(rng, base, widths, heights, overlap, colours):
    """Mountains side by side, each overlapping the last by a share of its width."""
    def one():
        w, h = rng.uniform(*widths), rng.uniform(*heights)
        return lambda px: peak(px, base, w, h, *colours), w * rng.uniform(*overlap)
    return scatter(rng, 0.0, one)


def pine(x, base, h, colour, snow):
    """A fir in three tiers, snow along each tier's lower edge."""
    out = [rect(x - h * 0.04, base - h * 0.2, h * 0.08, h * 0.25, "#5b4636")]
    for k in range(3):
        tw = h * (0.5 - k * 0.12)
        top = base - h * (0.42 + k * 0.27) - h * 0.16
        foot = base - h * (0.12 + k * 0.27)
        out.append(f'<path d="M {x:.1f},{top:.1f} L {x + tw / 2:.1f},{foot:.1f} '
                   f'L {x - tw / 2:.1f},{foot:.1f} Z" fill="{colour}"/>')
        out.append(f'<path d="M {x - tw / 2:.1f},{foot:.1f} Q {x - tw / 4:.1f},'
                   f'{foot - h * 0.07:.1f} {x:.1f},{foot - h * 0.02:.1f} Q {x + tw / 4:.1f},'
                   f'{foot - h * 0.08:.1f} {x + tw / 2:.1f},{foot:.1f} Z" fill="{snow}"/>')
    out.append(circle(x, base - h * 0.98, h * 0.05, snow))
    return "".join(out)


def snow_far():
    out = [sky("sky-snow", (("0", "#5d9ad6"), ("0.7", "#cfe6f7"), ("1", "#eef7ff")))]
    out.append(glow("sun-snow", 150, 70, 60, "#ffffff"))
    out.append(circle(150, 70, 20, "#fdfdf6"))
    for cx, cy, sc in ((330, 50, 1.1), (560, 80, 0.8)):
        out.append(backgrounds.cloud(cx, cy, sc))
    out.append(range_of_peaks(random.Random(201), HORIZON - 12, (120, 180), (80, 140),
                              (0.45, 0.75), ("#b4cbe3", "#a3bdd9", "#f4f9ff")))
    out.append(ridge(202, HORIZON - 12, 6, (2, 3, 5), "#dbe9f6"))
    return "".join(out)


def snow_mid():
    out = [range_of_peaks(random.Random(211), HORIZON, (90, 150), (60, 115), (0.55, 0.9),
                          ("#7f9fc2", "#6c8cb2"))]
    out.append(ridge(212, HORIZON - 14, 8, (2, 3, 4), "#c6d9ec"))
    return "".join(out)


def snow_near():
    out = [ridge(221, HORIZON - 22, 18, (1, 2, 3), "#e4eef8")]
    out.append(ridge(222, HORIZON - 8, 8, (3, 4, 6), "#cfdff0"))
    rng = random.Random(223)

    def fir():
        h = rng.uniform(40, 75)
        # in clumps, with clearings between
        step = rng.uniform(26, 70) if rng.random() < 0.6 else rng.uniform(110, 170)
        return lambda px: pine(px, HORIZON - 10, h, "#2f6b5a", "#f4f9ff"), step
    out.append(scatter(rng, 10.0, fir))
    return "".join(out)


# --- the moon --------------------------------------------------------------------


def crater(x, y, r, fill, rim, shade):
    return (f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="{r:.1f}" ry="{r * 0.35:.1f}" fill="{rim}"/>'
            f'<ellipse cx="{x + r * 0.05:.1f}" cy="{y + r * 0.04:.1f}" rx="{r * 0.8:.1f}" '
            f'ry="{r * 0.25:.1f}" fill="{shade}"/>'
            f'<ellipse cx="{x + r * 0.18:.1f}" cy="{y + r * 0.08:.1f}" rx="{r * 0.55:.1f}" '
            f'ry="{r * 0.16:.1f}" fill="{fill}"/>')


def craters(rng, y, radii, steps, colours):
    def one():
        r = rng.uniform(*radii)
        return lambda px: crater(px, y, r, *colours), rng.uniform(*steps)
    return scatter(rng, 0.0, one)


def earth(cx, cy, r):
    land = ("M -0.6,-0.5 C -0.3,-0.8 0.1,-0.6 0.05,-0.3 C 0,0 -0.35,0 -0.3,0.3 "
            "C -0.25,0.55 -0.6,0.5 -0.75,0.2 C -0.9,-0.1 -0.8,-0.35 -0.6,-0.5 Z "
            "M 0.3,0.1 C 0.55,0 0.8,0.2 0.7,0.5 C 0.6,0.75 0.3,0.7 0.25,0.45 "
            "C 0.2,0.3 0.2,0.15 0.3,0.1 Z")
    return ('<clipPath id="earth"><circle cx="0" cy="0" r="1"/></clipPath>'
            + group(circle(0, 0, 1, "#3d7be0")
                    + f'<g clip-path="url(#earth)"><path d="{land}" fill="#45b04f"/>'
                    + circle(0.45, -0.2, 1.05, "#0b1026", extra=' opacity="0.55"')
                    + "</g>"
                    + circle(-0.35, -0.62, 0.16, WHITE, extra=' opacity="0.8"'),
                    f"translate({cx},{cy}) scale({r})"))


def moon_far():
    out = [sky("sky-moon", (("0", "#070a1c"), ("0.75", "#161d45"), ("1", "#27306a")))]
    rng = random.Random(301)
    for _ in range(120):
        x, y, r = rng.uniform(0, STRIP_W), rng.uniform(0, HORIZON - 20), rng.uniform(0.5, 1.5)
        a = rng.uniform(0.4, 1.0)
        out.append(wrapped(x, STRIP_W, lambda px, y=y, r=r, a=a: circle(
            px, y, r, "#ffffff", extra=f' opacity="{a:.2f}"')))
    out.append(glow("earth-glow", 130, 80, 62, "#8fd3f7"))
    out.append(earth(130, 80, 30))
    out.append(range_of_peaks(random.Random(302), HORIZON - 10, (120, 200), (45, 95),
                              (0.5, 0.8), ("#525970", "#444a62", "#69708c")))
    out.append(ridge(303, HORIZON - 12, 5, (2, 3, 5), "#555c76"))
    return "".join(out)


def moon_mid():
    out = [ridge(311, HORIZON - 72, 34, (2, 3, 4, 5), "#737a90")]
    out.append(ridge(312, HORIZON - 32, 14, (3, 4, 6), "#666d84"))
    out.append(craters(random.Random(313), HORIZON - 18, (14, 30), (80, 170),
                       ("#5a6077", "#8a91a6", "#4d5369")))
    return "".join(out)


def moon_near():
    out = [ridge(321, HORIZON - 32, 18, (1, 2, 3), "#a3a8b8")]
    out.append(ridge(322, HORIZON - 14, 7, (3, 4, 6), "#959aab"))
    rng = random.Random(323)
    out.append(craters(rng, HORIZON - 12, (10, 24), (70, 150), ("#7d8294", "#c3c7d3", "#6e7386")))
    out.append(scatter(rng, 20.0, lambda: boulder(rng, HORIZON - 18, (4, 10), 1.4, "#7a7f91", (60, 140))))
    return "".join(out)


# --- ground tiles ------------------------------------------------------------------


def platform_desert():
    """Sand on top, rippled, over layered sandstone."""
    w = PLATFORM_W
    out = [strata(6, "#d9a45c", ((40, "#cf9750"), (95, "#c48a47"), (160, "#b87e3f"),
                                 (215, "#cf9750")), ("#e8bd7c", "#a86f36", "#f0cd92"))]
    out.append(surface(16, "#f0c987", "#fbe0a8", 5, 24, 7, "#a86f36", 0.45))
    for i in range(24):
        x = i * w / 24
        out.append(f'<path d="M {x + 3:.1f},9 Q {x + 10:.1f},6 {x + 17:.1f},9" fill="none" '
                   f'stroke="#dcae6a" stroke-width="1.6" stroke-linecap="round"/>')
    return "".join(out)


def platform_snow():
    """A snow blanket with an icy blue underside over frozen ground."""
    w = PLATFORM_W
    out = [strata(7, "#6f7f9c", ((40, "#667593"), (95, "#5d6b88"), (160, "#55627e"),
                                 (215, "#667593")), ("#8e9cb8", "#4c5874", "#b9d6ee"))]
    out.append(rect(0, 0, w, 16, "#f4f9ff"))
    for i in range(32):
        x = i * w / 32
        out.append(f'<path d="M {x:.1f},15 Q {x + 7.5:.1f},{24 if i % 3 else 27} {x + 15:.1f},15 Z" '
                   f'fill="#f4f9ff"/>')
    out.append(rect(0, 11, w, 5, "#cfe0f0"))
    out.append(rect(0, 0, w, 4, WHITE))
    for i in range(12):
        x = i * w / 12 + 20
        out.append(circle(x, 7, 1.2, "#d6e8f7"))
    return "".join(out)


def platform_moon():
    """Pale dust over grey rock, small craters pocking the surface."""
    w = PLATFORM_W
    out = [strata(8, "#868b9c", ((40, "#7d8293"), (95, "#74798a"), (160, "#6b7081"),
                                 (215, "#7d8293")), ("#a0a5b4", "#5e6374", "#b3b7c4"))]
    out.append(surface(15, "#c3c7d3", "#dfe2ea", 4, 0, 0, "#5e6374", 0.6))
    rng = random.Random(9)
    for i in range(10):
        x = (i + rng.uniform(0.1, 0.9)) * w / 10
        r = rng.uniform(5, 11)
        out.append(f'<ellipse cx="{x:.1f}" cy="9" rx="{r:.1f}" ry="{r * 0.32:.1f}" '
                   f'fill="#a7abb9"/>')
        out.append(f'<ellipse cx="{x + r * 0.15:.1f}" cy="9.6" rx="{r * 0.6:.1f}" '
                   f'ry="{r * 0.18:.1f}" fill="#9296a5"/>')
    return "".join(out)


# --- the table -------------------------------------------------------------------

# Name, strip file prefix, strips far to near, ground tile's frame and drawing.
WORLDS = (
    ("City", "Distant City", (lambda: backgrounds.sky() + backgrounds.skyline(3),
                              lambda: backgrounds.skyline(2), lambda: backgrounds.skyline(1)),
     "platform.png", backgrounds.platform),
    ("Desert", "Desert", (desert_far, desert_mid, desert_near), "platform-desert.png",
     platform_desert),
    ("Snow", "Snow", (snow_far, snow_mid, snow_near), "platform-snow.png", platform_snow),
    ("Moon", "Moon", (moon_far, moon_mid, moon_near), "platform-moon.png", platform_moon),
)

CARD_W, CARD_H = 180, 120
CARD_R = 14


def card(strips, ground):
    """The world as the run shows it, shrunk into a rounded card: the
    strips and the ground's top, a white rim and the ink outline."""
    k = CARD_H / STRIP_H
    dx = -(STRIP_W * k - CARD_W) / 2
    scene = "".join(group(s(), f"translate({dx:.2f},0) scale({k:.4f})") for s in strips)
    scene += group(ground(), f"translate(0,{(STRIP_H - 85) * k:.2f}) scale({k:.4f})")
    clip = f'<clipPath id="card"><rect x="2" y="2" width="{CARD_W - 4}" height="{CARD_H - 4}" ' \
           f'rx="{CARD_R}"/></clipPath>'
    return (clip + f'<g clip-path="url(#card)">{scene}</g>'
            + rect(2, 2, CARD_W - 4, CARD_H - 4, "none", r=CARD_R, stroke=WHITE, width=4)
            + rect(1, 1, CARD_W - 2, CARD_H - 2, "none", r=CARD_R + 1, stroke=INK,
                   width=OUTLINE_W))


def lock_card():
    """Laid over a card not yet bought: the card darkened, the padlock."""
    return (rect(1, 1, CARD_W - 2, CARD_H - 2, INK, r=CARD_R + 1, extra=' opacity="0.55"')
            + group(buttons.padlock(), f"translate({CARD_W / 2},{CARD_H / 2 - 6}) scale(0.62)"))


def pictures():
    out = []
    for name, prefix, strips, ground_frame, ground in WORLDS:
        out.append(Picture(f"World-{name}.png", CARD_W, CARD_H, card(strips, ground),
                           dest="Scene", centred=False))
        if name == "City":
            continue  # the city's own pictures are drawn by backgrounds.py
        for depth, strip in zip((3, 2, 1), strips):
            out.append(Picture(f"{prefix}-{depth}.png", STRIP_W, STRIP_H, strip(), dest="file",
                               centred=False))
        out.append(Picture(ground_frame, PLATFORM_W, PLATFORM_H, ground(),
                           dest="platforms-" + name.lower(), centred=False))
    out.append(Picture("World-Locked.png", CARD_W, CARD_H, lock_card(), dest="Scene",
                       centred=False))
    return out
