"""The six ramp kinds: one outline per half is both its picture and its
"Ramp.plist" fixtures.

Outlines are in points (y up) relative to the body origin, which the game puts
half a point under the top of the ground; the picture is centred on the same
origin.  The "-a" half is a take-off (rising to the right, then a drop), the
"-b" half a landing (a short climb, then a long run down to the right).
"""

import math

from style import (BLUE, BLUE_D, BROWN, BROWN_D, GREEN, GREEN_D, GREY, GREY_D, GREY_L, INK,
                   OUTLINE_W, RED, RED_D, WHITE, YELLOW, Picture, circle, darker, lighter,
                   line, poly, polyline, rect)
from velkaro_assets.plist import plist_document, value

PTM = 40.0
BASE = 0.0  # bottom of every ramp, just inside the ground


def smooth(x0, y0, x1, y1, n, power=1.0, ease=False):
    """Points from (x0, y0) to (x1, y1); power > 1 steepens towards the end."""
    out = []
    for i in range(1, n + 1):
        t = i / n
        if ease:
            f = 0.5 - 0.5 * math.cos(math.pi * t)
        else:
            f = t ** power
        out.append((x0 + (x1 - x0) * t, y0 + (y1 - y0) * f))
    return out


def profile(*parts):
    pts = [(0.0, 0.5)]
    for p in parts:
        pts += p(pts[-1])
    return pts


def up(dx, dy, n=1, power=1.0, ease=False):
    return lambda s: smooth(s[0], s[1], s[0] + dx, s[1] + dy, n, power, ease)


def flat(dx):
    return lambda s: [(s[0] + dx, s[1])]


def down_to_ground(dx, n=1, ease=False):
    return lambda s: smooth(s[0], s[1], s[0] + dx, 0.5, n, 1.0, ease)


# Top surfaces, left to right, for the take-off half; each kind has a landing
# half of its own.
KINDS = {
    "Ramp1": dict(material="wood",
                  a=profile(up(150, 42), flat(16), down_to_ground(14)),
                  b=profile(up(54, 34), flat(12), down_to_ground(150))),
    "Ramp2": dict(material="steel",
                  a=profile(up(170, 58, 6, power=1.8), down_to_ground(16)),
                  b=profile(up(40, 38, 2), down_to_ground(180, 6, ease=True))),
    "Ramp3": dict(material="dirt",
                  a=profile(up(150, 46, 7, ease=True), flat(10), down_to_ground(40, 4, ease=True)),
                  b=profile(up(50, 40, 4, ease=True), flat(8), down_to_ground(170, 7, ease=True))),
    "Ramp4": dict(material="concrete",
                  a=profile(up(110, 40), flat(60), down_to_ground(24)),
                  b=profile(up(36, 36), flat(50), down_to_ground(120))),
    "Ramp5": dict(material="brick",
                  a=profile(up(120, 52, 5, power=1.6), flat(8), down_to_ground(20)),
                  b=profile(up(44, 40), flat(6), down_to_ground(200, 5, ease=True))),
    "Ramp6": dict(material="truss",
                  a=profile(up(220, 74, 7, power=1.7), flat(8), down_to_ground(22)),
                  b=profile(up(56, 56, 2), flat(8), down_to_ground(210, 6, ease=True))),
}


def centred(top):
    """Shift an outline so its horizontal extent is centred on x = 0."""
    x0, x1 = top[0][0], top[-1][0]
    mid = (x0 + x1) / 2
    return [(round(x - mid, 2), round(y, 2)) for x, y in top]


def outline(name):
    kind = KINDS[name[:5]]
    top = centred(kind[name[-1]])
    return top


def _convex(poly_pts):
    n = len(poly_pts)
    sign = 0
    for i in range(n):
        ax, ay = poly_pts[i]
        bx, by = poly_pts[(i + 1) % n]
        cx, cy = poly_pts[(i + 2) % n]
        cross = (bx - ax) * (cy - by) - (by - ay) * (cx - bx)
        if abs(cross) < 1e-6:
            return False
        s = 1 if cross > 0 else -1
        if sign == 0:
            sign = s
        elif s != sign:
            return False
    return True


def fixtures(top):
    """Convex pieces (at most 8 points, counter-clockwise) covering the area
    between the top surface and the base."""
    pieces = []
    i = 0
    while i < len(top) - 1:
        j = i + 1
        best = j
        while j < len(top):
            chain = top[i:j + 1]
            cand = [(chain[0][0], BASE), (chain[-1][0], BASE)] + list(reversed(chain))
            cand = _dedupe(cand)
            if len(cand) > 8 or not _convex(cand):
                break
            best = j
            j += 1
        chain = top[i:best + 1]
        pieces.append(_dedupe([(chain[0][0], BASE), (chain[-1][0], BASE)] + list(reversed(chain))))
        i = best
    return pieces


def _dedupe(p):
    out = []
    for q in p:
        if not out or abs(out[-1][0] - q[0]) > 1e-6 or abs(out[-1][1] - q[1]) > 1e-6:
            out.append(q)
    if len(out) > 1 and abs(out[0][0] - out[-1][0]) < 1e-6 and abs(out[0][1] - out[-1][1]) < 1e-6:
        out.pop()
    return out


MATERIALS = {
    "wood": dict(fill="#c98a4b", dark="#94592c", light="#e6b27a"),
    "steel": dict(fill="#9aa3b5", dark="#6a7286", light="#cfd5e1"),
    "dirt": dict(fill="#a8683a", dark="#7a4623", light="#c98a55"),
    "concrete": dict(fill="#c4c2bb", dark="#8f8c84", light="#e4e2dc"),
    "brick": dict(fill="#d0523f", dark="#9a3324", light="#ea8a72"),
    "truss": dict(fill=BLUE, dark=BLUE_D, light=lighter(BLUE, 0.4)),
}


def _svg_pts(points):
    return [(x, -y) for x, y in points]


def texture(material, top, w, h):
    """Surface detail inside the outline (clipped by the caller)."""
    mt = MATERIALS[material]
    x0, x1 = top[0][0], top[-1][0]
    ymax = max(y for _, y in top)
    out = []
    if material == "wood":
        y = 7
        while y < ymax:
            out.append(line(x0, -y, x1, -y, mt["dark"], 1.2))
            y += 9
        x = x0 + 25
        while x < x1:
            out.append(line(x, 0, x, -ymax, mt["dark"], 1.4))
            out.append(line(x + 12, 0, x + 40, -ymax, mt["dark"], 2.2, extra=' opacity="0.6"'))
            x += 44
    elif material == "steel":
        for i in range(int((x1 - x0) / 10) + 10):
            xx = x0 + i * 10 - 30
            out.append(poly([(xx, 0), (xx + 5, 0), (xx + 5 + ymax, -ymax), (xx + ymax, -ymax)],
                            mt["dark"], extra=' opacity="0.35"'))
        for i in range(int((x1 - x0) / 12) + 3):
            xx = x0 + i * 12
            out.append(poly([(xx, 0), (xx + 6, 0), (xx + 10, -6), (xx + 4, -6)], YELLOW))
            out.append(poly([(xx + 6, 0), (xx + 12, 0), (xx + 16, -6), (xx + 10, -6)], INK))
    elif material == "dirt":
        import random
        rng = random.Random(7)
        for _ in range(int((x1 - x0) * ymax / 90)):
            cx = rng.uniform(x0, x1)
            cy = -rng.uniform(2, ymax)
            out.append(f'<ellipse cx="{cx:.1f}" cy="{cy:.1f}" rx="{rng.uniform(1.5, 3.5):.1f}" '
                       f'ry="{rng.uniform(1, 2.2):.1f}" fill="{mt["dark"]}" opacity="0.7"/>')
    elif material == "concrete":
        x = x0 + 30
        while x < x1:
            out.append(line(x, 0, x, -ymax, mt["dark"], 1.0))
            x += 32
        out.append(poly([(x0, -3), (x1, -3), (x1, -10), (x0, -10)], YELLOW))
        for i in range(int((x1 - x0) / 14) + 2):
            xx = x0 + i * 14
            out.append(poly([(xx, -3), (xx + 7, -3), (xx + 11, -10), (xx + 4, -10)], INK))
    elif material == "brick":
        row = 0
        y = 0
        while y < ymax:
            off = 0 if row % 2 == 0 else 9
            out.append(line(x0, -y, x1, -y, "#f4d8cc", 1.1))
            x = x0 + off
            while x < x1:
                out.append(line(x, -y, x, -y - 7, "#f4d8cc", 1.1))
                x += 18
            y += 7
            row += 1
    elif material == "truss":
        step = 22
        x = x0
        i = 0
        while x < x1:
            out.append(line(x, 0, x + step, -ymax, mt["dark"], 2.4))
            out.append(line(x + step, 0, x, -ymax, mt["dark"], 2.4))
            out.append(line(x, 0, x, -ymax, mt["dark"], 2.6))
            x += step
            i += 1
        out.append(line(x0, -2, x1, -2, mt["dark"], 3))
    return "".join(out)


def surface(material, top):
    """A coloured strip along the driving surface."""
    mt = MATERIALS[material]
    colours = {"dirt": GREEN, "steel": GREY_L, "wood": mt["light"], "concrete": mt["light"],
               "brick": "#f2efe8", "truss": GREY_L}
    col = colours[material]
    pts = _svg_pts(top)
    body = polyline(pts, col, 7 if material == "dirt" else 5)
    if material == "dirt":
        body += polyline([(x, y - 1.5) for x, y in pts], lighter(GREEN, 0.35), 2)
    return body


def picture(name):
    top = outline(name)
    mat = KINDS[name[:5]]["material"]
    ymax = max(y for _, y in top)
    half_w = max(abs(x) for x, _ in top) + 3
    h = 2 * math.ceil(ymax + 4)
    w = 2 * math.ceil(half_w)
    shape = _svg_pts([(top[0][0], BASE)] + top + [(top[-1][0], BASE)])
    mt = MATERIALS[mat]
    defs = f'<clipPath id="r">{poly(shape, "#000")}</clipPath>'
    body = poly(shape, mt["fill"])
    inner = texture(mat, top, w, h) + surface(mat, top)
    # Darken the lower part so the ramp sits on the ground.
    inner += poly([(-w, 0), (w, 0), (w, -6), (-w, -6)], mt["dark"], extra=' opacity="0.5"')
    body += f'<g clip-path="url(#r)">{inner}</g>'
    body += poly(shape, "none", INK, OUTLINE_W)
    return Picture(name + ".png", w, h, body, defs, dest="Scene")


def names():
    return [f"Ramp{k}-{h}" for k in range(1, 7) for h in "ab"]


def pictures():
    return [picture(n) for n in names()]


def shape_plist():
    bodies = {}
    for n in names():
        polys = [[f"{{{x:g},{y:g}}}" for x, y in piece] for piece in fixtures(outline(n))]
        bodies[n] = {
            "anchorpoint": "{0.5,0.5}",
            "fixtures": [{
                "density": 0.0,
                "filter_categoryBits": 1,
                "filter_groupIndex": 0,
                "filter_maskBits": 65535,
                "fixture_type": "POLYGON",
                "friction": 0.8,
                "isSensor": 0,
                "polygons": polys,
                "restitution": 0.0,
            }],
        }
    doc = {"bodies": bodies, "metadata": {"format": 1, "ptm_ratio": 40.0}}
    return plist_document(value(doc))
