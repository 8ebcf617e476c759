"""The seven vehicles: chassis pictures drawn from their collision polygons,
wheel pictures with spokes, and the vehicle pages of the selection screen.

Chassis coordinates are body-local metres (y up), 40 points per metre; every
chassis canvas is centred on the body origin so the picture lines up with the
fixtures it stands for.
"""

import math

from style import (BLUE, BLUE_D, BROWN_D, GLASS, GLASS_L, GREEN, GREEN_D, GREY, GREY_D,
                   GREY_L, INK, OUTLINE_W, RED, RED_D, SAND, TYRE, WHITE, YELLOW, YELLOW_D,
                   Picture, circle, darker, group, lighter, line, poly, rect, text)

PTM = 40.0


def m(points):
    return [(x * PTM, -y * PTM) for x, y in points]


def mp(x, y):
    return x * PTM, -y * PTM


# Collision data as the vehicle rigs build it: chassis polygons, wheel radii and
# the wheels' start positions (chassis-local metres).
VEHICLES = [
    dict(name="Race Car", page="Race Car.png",
         polys=[[(-1.5, 1), (-1.5, 0.6), (0.4, 0.1), (-0.8, 1)],
                [(-1.5, 0.6), (-1.5, -0.3), (-1.2, -0.6), (1.5, -0.6), (1.5, -0.2)],
                [(1.5, -0.2), (1.5, -0.6), (3, -0.6)]],
         wheels=[(-1.1, -0.6294229, 0.4, "Race Car Wheel.png"),
                 (2.1, -0.6294229, 0.4, "Race Car Wheel.png")]),
    dict(name="Car", page="Car.png",
         polys=[[(0.9, 0.2), (-1.2, 0.2), (-1.5, -0.2), (1.5, -0.2)],
                [(0.9, 0.2), (0.55, 0.65), (0, 0.85), (-0.75, 0.65), (-1.1, 0.2)]],
         wheels=[(-0.85, -0.6294229, 0.4, "Car Wheel.png"),
                 (0.85, -0.6294229, 0.4, "Car Wheel.png")]),
    dict(name="Jeep", page="Jeep.png",
         polys=[[(-1.75, 0.6), (-1.75, 0), (1, 0), (0.8, 0.6)],
                [(-1.75, 0), (-1.75, -0.3), (-1.2, -0.6), (1.2, -0.6), (1.75, -0.3), (1.75, 0)]],
         wheels=[(-1.1, -0.6294229, 0.4, "Jeep Wheel.png"),
                 (1.1, -0.6294229, 0.4, "Jeep Wheel.png")]),
    dict(name="Taxi", page="Taxi.png",
         polys=[[(0.88375, 0.155), (0.48875, 0.70125), (-0.6525, 0.705), (-1.015, 0.14375)],
                [(1.65625, -0.61125), (1.65125, -0.05375), (0.88375, 0.155), (-1.015, 0.14),
                 (-1.61, -0.17), (-1.62875, -0.61)]],
         wheels=[(-1.1, -0.6294229, 0.35, "Taxi Wheel.png"),
                 (1.1, -0.6294229, 0.35, "Taxi Wheel.png")]),
    dict(name="Ambulance", page="Ambulance.png",
         polys=[[(1.145, 0.25625), (0.83875, 1.00375), (-1.3, 1.00875), (-1.5975, 0.25625)],
                [(1.68125, -0.95125), (1.59375, -0.2125), (1.145, 0.25625), (-1.5975, 0.25625),
                 (-1.5975, -0.95125)]],
         wheels=[(-0.95, -0.7794229, 0.4, "Ambulance Wheel.png"),
                 (0.95, -0.7794229, 0.4, "Ambulance Wheel.png")]),
    dict(name="Limo", page="limo.png",
         polys=[[(2.17, 0.125), (1.67, 0.6375), (-1.94, 0.6375), (-2.40625, 0.125)],
                [(2.9775, -0.56125), (2.93625, 0.07125), (2.17, 0.125), (-2.40625, 0.125),
                 (-2.94, 0.125), (-2.94375, -0.5175)]],
         wheels=[(2.2, -0.6294229, 0.3, "Limo Wheel.png"),
                 (-2.25, -0.6294229, 0.3, "Limo Wheel.png")]),
    dict(name="Tractor", page="Tractor.png",
         polys=[[(0.06, 0.3575), (-0.10375, 1.2725), (-1.21875, 1.25), (-1.3875, 0.33875)],
                [(1.59, -0.6875), (1.57, 0.31125), (0.06, 0.3575), (-1.38875, 0.33875),
                 (-1.65375, -0.06), (-1.66, -0.6275)]],
         wheels=[(-0.85, -0.42942286, 0.7, "Tractor Wheel1.png"),
                 (0.85, -0.6294229, 0.5, "Tractor Wheel2.png")]),
]


def glass(points):
    """A window: glass fill, a diagonal sheen, outlined."""
    pp = m(points)
    xs = [p[0] for p in pp]
    ys = [p[1] for p in pp]
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    w = x1 - x0
    sheen = poly([(x0 + w * 0.25, y0), (x0 + w * 0.45, y0), (x0 + w * 0.2, y1),
                  (x0, y1)], GLASS_L, extra=' opacity="0.8"')
    cid = "g%d" % (abs(hash(tuple(points))) % 100000)
    return (f'<clipPath id="{cid}">{poly(pp, "#000")}</clipPath>'
            + poly(pp, GLASS) + f'<g clip-path="url(#{cid})">{sheen}</g>'
            + poly(pp, "none", INK, 1.6))


def lamp(x, y, w, h, colour):
    (px, py) = mp(x, y)
    return rect(px, py, w * PTM, h * PTM, colour, r=min(w, h) * PTM * 0.4, stroke=INK, width=1.2)


def details_race(v):
    out = []
    out.append(poly(m([(-1.5, 1.05), (-1.5, 0.6), (0.4, 0.1), (-0.8, 1.05)]), RED_D))
    out.append(poly(m([(-1.5, 0.93), (-0.86, 0.93), (-0.8, 0.87), (-1.5, 0.87)]), WHITE))
    # body shade and racing stripe along the slope
    out.append(poly(m([(-1.6, -0.34), (3.1, -0.34), (3.1, -0.7), (-1.6, -0.7)]), RED_D))
    out.append(poly(m([(-1.5, 0.5), (1.5, -0.3), (1.5, -0.38), (-1.5, 0.42)]), WHITE))
    out.append(poly(m([(1.5, -0.3), (3.1, -0.58), (3.1, -0.64), (1.5, -0.38)]), WHITE))
    cx, cy = mp(0.55, -0.12)
    out.append(text(cx, cy, "VELKARO", 6.5, WHITE, extra=f' transform="rotate(-15 {cx:.1f} {cy:.1f})"'))
    # cockpit and driver helmet
    out.append(glass([(-0.56, 0.74), (0.22, 0.2), (-0.05, 0.2), (-0.62, 0.52)]))
    out.append(circle(*mp(-0.52, 0.55), 0.16 * PTM, YELLOW, INK, 1.4))
    out.append(poly(m([(-0.4, 0.6), (-0.36, 0.5), (-0.46, 0.49)]), INK))
    # number roundel
    cx, cy = mp(-0.9, 0.1)
    out.append(circle(cx, cy, 0.25 * PTM, WHITE, INK, 1.4))
    out.append(text(cx, cy + 4.2, "7", 12, INK))
    # intake, exhaust, nose light
    out.append(rect(*mp(-1.56, -0.05), 0.16 * PTM, 0.12 * PTM, GREY_L, r=1.5, stroke=INK, width=1))
    out.append(lamp(2.62, -0.44, 0.3, 0.08, YELLOW))
    return out


def details_car(v):
    out = []
    out.append(poly(m([(-1.6, -0.08), (1.6, -0.08), (1.6, -0.3), (-1.6, -0.3)]), BLUE_D))
    out.append(poly(m([(-1.6, 0.2), (1.6, 0.2), (1.6, 0.14), (-1.6, 0.14)]), lighter(BLUE, 0.3)))
    out.append(glass([(0.1, 0.76), (0.5, 0.61), (0.78, 0.27), (0.1, 0.27)]))
    out.append(glass([(-0.05, 0.78), (-0.7, 0.6), (-0.96, 0.27), (-0.05, 0.27)]))
    out.append(line(*mp(0.02, 0.2), *mp(0.02, -0.14), INK, 1.2))
    out.append(line(*mp(-1.0, 0.2), *mp(-1.0, -0.14), INK, 1.2, extra=' opacity="0.5"'))
    out.append(rect(*mp(-0.3, 0.09), 0.18 * PTM, 0.05 * PTM, GREY_L, r=1, stroke=INK, width=0.8))
    out.append(rect(*mp(0.55, 0.09), 0.18 * PTM, 0.05 * PTM, GREY_L, r=1, stroke=INK, width=0.8))
    out.append(lamp(1.22, 0.04, 0.24, 0.1, YELLOW))
    out.append(lamp(-1.46, 0.08, 0.14, 0.12, RED))
    out.append(rect(*mp(-1.6, -0.1), 3.2 * PTM, 0.1 * PTM, GREY_D))
    return out


def details_jeep(v):
    out = []
    canvas = darker(SAND, 0.55)
    out.append(poly(m([(-1.8, 0.65), (-1.8, 0), (1.05, 0), (0.85, 0.65)]), canvas))
    out.append(poly(m([(-1.8, 0.65), (0.85, 0.65), (0.84, 0.56), (-1.8, 0.56)]), darker(SAND, 0.4)))
    out.append(glass([(-1.6, 0.48), (-0.5, 0.48), (-0.5, 0.1), (-1.6, 0.1)]))
    out.append(glass([(-0.35, 0.48), (0.72, 0.48), (0.86, 0.1), (-0.35, 0.1)]))
    out.append(poly(m([(0.8, 0.6), (1.0, 0.0), (0.9, 0.0), (0.72, 0.6)]), GREY_D))
    out.append(poly(m([(-1.8, -0.32), (1.8, -0.32), (1.8, -0.7), (-1.8, -0.7)]), darker(SAND, 0.8)))
    out.append(poly(m([(-1.8, 0.0), (1.8, 0.0), (1.8, -0.07), (-1.8, -0.07)]), darker(SAND, 0.7)))
    for x in (1.52, 1.6, 1.68):
        out.append(line(*mp(x, -0.08), *mp(x, -0.26), INK, 1.3))
    out.append(circle(*mp(1.35, -0.14), 0.08 * PTM, YELLOW, INK, 1.2))
    out.append(line(*mp(-0.42, 0.0), *mp(-0.42, -0.4), INK, 1.2))
    out.append(rect(*mp(-0.3, -0.1), 0.2 * PTM, 0.05 * PTM, GREY_D, r=1))
    # jerry can on the tailgate
    out.append(rect(*mp(-1.72, -0.05), 0.3 * PTM, 0.36 * PTM, GREEN_D, r=2, stroke=INK, width=1.2))
    out.append(line(*mp(-1.67, -0.12), *mp(-1.48, -0.33), darker(GREEN_D, 0.7), 1.2))
    return out


def details_taxi(v):
    out = []
    out.append(poly(m([(-1.7, -0.32), (1.7, -0.32), (1.7, -0.7), (-1.7, -0.7)]), YELLOW_D))
    # chequered band
    size = 0.09
    x = -1.62
    i = 0
    while x < 1.66:
        for row in range(2):
            if (i + row) % 2 == 0:
                out.append(rect(*mp(x, 0.02 - row * size), size * PTM, size * PTM, INK))
        x += size
        i += 1
    out.append(glass([(0.05, 0.64), (0.45, 0.64), (0.78, 0.2), (0.05, 0.2)]))
    out.append(glass([(-0.08, 0.64), (-0.6, 0.64), (-0.9, 0.2), (-0.08, 0.2)]))
    out.append(line(*mp(-0.02, 0.16), *mp(-0.02, -0.5), INK, 1.2))
    out.append(rect(*mp(-0.32, 0.14), 0.5 * PTM, 0.13 * PTM, WHITE, r=2, stroke=INK, width=1))
    out.append(text(*mp(-0.07, 0.035), "TAXI", 4.4, INK))
    out.append(text(*mp(-0.34, -0.36), "TAXI", 6.5, INK))
    out.append(lamp(1.45, -0.12, 0.2, 0.12, WHITE))
    out.append(lamp(-1.58, -0.2, 0.12, 0.14, RED))
    out.append(rect(*mp(-1.7, -0.5), 3.4 * PTM, 0.1 * PTM, GREY_D))
    return out


def details_ambulance(v):
    out = []
    out.append(poly(m([(-1.7, -0.6), (1.8, -0.6), (1.8, -1.0), (-1.7, -1.0)]), GREY_L))
    out.append(poly(m([(-1.7, -0.2), (1.8, -0.2), (1.8, -0.38), (-1.7, -0.38)]), RED))
    out.append(glass([(0.96, 0.3), (0.72, 0.88), (0.4, 0.88), (0.4, 0.3)]))
    out.append(glass([(1.1, 0.22), (1.45, -0.14), (0.45, -0.14), (0.45, 0.22)]))
    out.append(line(*mp(0.32, 1.0), *mp(0.32, -0.62), INK, 1.3))
    out.append(line(*mp(-1.45, 0.95), *mp(-1.45, -0.62), INK, 1.0, extra=' opacity="0.5"'))
    cx, cy = mp(-0.62, 0.52)
    arm, thick = 0.28 * PTM, 0.11 * PTM
    out.append(rect(cx - thick, cy - arm, 2 * thick, 2 * arm, RED, stroke=INK, width=1))
    out.append(rect(cx - arm, cy - thick, 2 * arm, 2 * thick, RED, stroke=INK, width=1))
    out.append(rect(cx - thick + 0.5, cy - arm + 1.0, 2 * thick - 1.0, 2 * arm - 2.0, RED))
    # light bar on the roof line
    out.append(rect(*mp(-0.05, 1.0), 0.5 * PTM, 0.12 * PTM, GREY_D, r=1.5))
    out.append(rect(*mp(-0.02, 0.98), 0.2 * PTM, 0.08 * PTM, RED, r=1.5))
    out.append(rect(*mp(0.22, 0.98), 0.2 * PTM, 0.08 * PTM, BLUE, r=1.5))
    out.append(text(*mp(-0.08, -0.34), "AMBULANCE", 4.4, WHITE))
    out.append(lamp(1.5, -0.58, 0.16, 0.16, YELLOW))
    out.append(lamp(-1.58, -0.5, 0.1, 0.2, RED))
    return out


def details_limo(v):
    out = []
    body = "#2a2d3a"
    out.append(poly(m([(-3.0, -0.22), (3.0, -0.22), (3.0, -0.6), (-3.0, -0.6)]), darker(body, 0.7)))
    out.append(poly(m([(-3.0, 0.125), (3.0, 0.125), (3.0, 0.08), (-3.0, 0.08)]), GREY_L))
    out.append(poly(m([(-3.0, -0.12), (3.0, -0.12), (3.0, -0.16), (-3.0, -0.16)]), GREY))
    out.append(glass([(2.0, 0.18), (1.62, 0.56), (1.2, 0.56), (1.2, 0.18)]))
    for x0, x1 in ((0.2, 1.1), (-0.8, 0.1), (-1.8, -0.9)):
        out.append(glass([(x0, 0.56), (x1, 0.56), (x1, 0.18), (x0, 0.18)]))
    out.append(glass([(-1.9, 0.56), (-2.25, 0.18), (-1.9, 0.18)]))
    for x in (1.15, 0.15, -0.85):
        out.append(line(*mp(x, 0.07), *mp(x, -0.45), "#555a6c", 1.1))
    out.append(lamp(2.8, -0.02, 0.15, 0.1, YELLOW))
    out.append(lamp(-2.93, -0.02, 0.1, 0.12, RED))
    out.append(rect(*mp(-3.0, -0.46), 6.0 * PTM, 0.08 * PTM, GREY_L))
    return out


def details_tractor(v):
    out = []
    out.append(poly(m([(-1.4, 1.3), (0.1, 1.3), (0.08, 1.16), (-1.4, 1.14)]), GREEN_D))
    out.append(glass([(-1.08, 1.1), (-0.22, 1.12), (-0.08, 0.42), (-1.22, 0.42)]))
    out.append(line(*mp(-0.66, 1.12), *mp(-0.66, 0.4), GREEN_D, 3))
    # hood, grille, stripe, exhaust cap
    out.append(poly(m([(0.06, 0.36), (1.6, 0.32), (1.6, 0.2), (0.06, 0.24)]), lighter(GREEN, 0.35)))
    out.append(poly(m([(1.32, 0.18), (1.6, 0.18), (1.6, -0.45), (1.32, -0.45)]), GREY_D))
    for k in range(5):
        y = 0.1 - k * 0.12
        out.append(line(*mp(1.36, y), *mp(1.56, y), GREY, 1.4))
    out.append(poly(m([(0.1, -0.06), (1.25, -0.06), (1.25, -0.16), (0.1, -0.16)]), YELLOW))
    out.append(lamp(1.2, 0.16, 0.14, 0.1, YELLOW))
    out.append(poly(m([(-1.7, -0.3), (1.7, -0.3), (1.7, -0.7), (-1.7, -0.7)]), GREEN_D))
    out.append(circle(*mp(0.55, 0.27), 0.07 * PTM, GREY_D, INK, 1))
    return out


DETAILS = {
    "Race Car": (RED, details_race),
    "Car": (BLUE, details_car),
    "Jeep": (SAND, details_jeep),
    "Taxi": (YELLOW, details_taxi),
    "Ambulance": ("#f4f5fa", details_ambulance),
    "Limo": ("#2a2d3a", details_limo),
    "Tractor": (GREEN, details_tractor),
}


def chassis_fragment(v, uid):
    """The chassis drawing, centred on the body origin, in points."""
    colour, details = DETAILS[v["name"]]
    polys = [m(p) for p in v["polys"]]
    clip = "".join(poly(p, "#000") for p in polys)
    defs = f'<clipPath id="{uid}">{clip}</clipPath>'
    stroke = "".join(poly(p, INK, INK, OUTLINE_W * 2) for p in polys)
    fill = "".join(poly(p, colour) for p in polys)
    wells = "".join(circle(*mp(x, y), (r + 0.07) * PTM, "#1d1f2b")
                    for x, y, r, _ in v["wheels"])
    inner = "".join(details(v)) + wells
    body = (stroke + fill
            + f'<g clip-path="url(#{uid})">{inner}</g>')
    return defs, body


def extent(v):
    xs = [abs(x) for p in v["polys"] for x, _ in p]
    ys = [abs(y) for p in v["polys"] for _, y in p]
    return max(xs), max(ys)


def chassis_picture(v):
    ex, ey = extent(v)
    w = 2 * math.ceil(ex * PTM + 2)
    h = 2 * math.ceil(ey * PTM + 2)
    defs, body = chassis_fragment(v, "body")
    return Picture(v["name"] + " Chassis.png", w, h, body, defs, dest="Scene")


WHEEL_STYLES = {
    "Race Car Wheel.png": dict(rim=RED, spokes=5, tread=False, hub=GREY_L),
    "Car Wheel.png": dict(rim=GREY_L, spokes=5, tread=False, hub=GREY),
    "Jeep Wheel.png": dict(rim="#5a6b3a", spokes=6, tread=True, hub=GREY_L),
    "Taxi Wheel.png": dict(rim=GREY_L, spokes=8, tread=False, hub=YELLOW),
    "Ambulance Wheel.png": dict(rim=WHITE, spokes=6, tread=False, hub=RED),
    "Limo Wheel.png": dict(rim="#e6e9f0", spokes=10, tread=False, hub=GREY),
    "Tractor Wheel1.png": dict(rim=YELLOW, spokes=6, tread=True, hub=YELLOW_D, lugs=True),
    "Tractor Wheel2.png": dict(rim=YELLOW, spokes=5, tread=True, hub=YELLOW_D, lugs=True),
}


def wheel_fragment(name, radius_m):
    st = WHEEL_STYLES[name]
    R = radius_m * PTM
    out = [circle(0, 0, R, TYRE, INK, OUTLINE_W)]
    if st.get("lugs"):
        n = 16
        for i in range(n):
            a = 360 * i / n
            out.append(group(rect(-R * 0.12, -R + 0.6, R * 0.24, R * 0.16, "#454859", r=1),
                             f"rotate({a:.2f})"))
    elif st["tread"]:
        n = 14
        for i in range(n):
            a = 360 * i / n
            out.append(group(rect(-R * 0.07, -R + 1.0, R * 0.14, R * 0.12, "#454859", r=0.6),
                             f"rotate({a:.2f})"))
    out.append(circle(0, 0, R * 0.82, "none", "#3d4050", 1.0))
    rim_r = R * (0.6 if st.get("lugs") else 0.64)
    out.append(circle(0, 0, rim_r, st["rim"], INK, 1.6))
    # Holes between the spokes, so the turn of the wheel reads at a glance.
    n = st["spokes"]
    hole_in, hole_out = rim_r * 0.34, rim_r * 0.84
    half = math.pi / n * 0.62
    dark = darker(st["rim"], 0.35)
    for i in range(n):
        a = 2 * math.pi * i / n
        p = [(hole_in * math.cos(a - half * 0.8), hole_in * math.sin(a - half * 0.8)),
             (hole_out * math.cos(a - half), hole_out * math.sin(a - half)),
             (hole_out * math.cos(a + half), hole_out * math.sin(a + half)),
             (hole_in * math.cos(a + half * 0.8), hole_in * math.sin(a + half * 0.8))]
        out.append(poly(p, dark))
    out.append(circle(0, 0, rim_r * 0.3, st["hub"], INK, 1.2))
    out.append(circle(0, 0, rim_r * 0.1, INK))
    out.append(f'<path d="M {-R * 0.7:.2f},{-R * 0.45:.2f} A {R * 0.84:.2f} {R * 0.84:.2f} 0 0 1 '
               f'{-R * 0.1:.2f},{-R * 0.83:.2f}" fill="none" stroke="#5a5e70" '
               f'stroke-width="{max(1.2, R * 0.08):.2f}" stroke-linecap="round"/>')
    return "".join(out)


def wheel_picture(name, radius_m):
    size = 2 * math.ceil(radius_m * PTM + 1.5)
    return Picture(name, size, size, wheel_fragment(name, radius_m), dest="Scene")


def vehicle_fragment(v, uid):
    defs, body = chassis_fragment(v, uid)
    wheels = "".join(group(wheel_fragment(n, r), f"translate({x * PTM:.2f},{-y * PTM:.2f})")
                     for x, y, r, n in v["wheels"])
    return defs, body + wheels


PAGE_W, PAGE_H = 280, 140


def page_picture(v):
    """The vehicle page: a card with the vehicle's name and the vehicle."""
    defs, frag = vehicle_fragment(v, "pg")
    xs = [x for p in v["polys"] for x, _ in p] + [x - r for x, _, r, _ in v["wheels"]] + \
         [x + r for x, _, r, _ in v["wheels"]]
    ys = [y for p in v["polys"] for _, y in p] + [y - r for _, y, r, _ in v["wheels"]]
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    scale = min(230 / ((x1 - x0) * PTM), 74 / ((y1 - y0) * PTM))
    cx, cy = (x0 + x1) / 2 * PTM, -(y0 + y1) / 2 * PTM
    x0c, y0c, wc, hc = -PAGE_W / 2 + 2, -PAGE_H / 2 + 2, PAGE_W - 4, PAGE_H - 6
    card = (rect(x0c, y0c + 3, wc, hc, INK, r=16, extra=' opacity="0.25"')
            + f'<clipPath id="card"><rect x="{x0c}" y="{y0c}" width="{wc}" height="{hc}" rx="16"/></clipPath>'
            + rect(x0c, y0c, wc, hc, WHITE, r=16)
            + f'<g clip-path="url(#card)">'
            + rect(x0c, y0c, wc, 30, "#e6eef9")
            + rect(x0c, 36, wc, 12, "#dfe3ea")
            + rect(x0c, 46, wc, 30, "#2f3b5c")
            + rect(x0c, 46, wc, 2.5, "#4b5a80") + "</g>"
            + rect(x0c, y0c, wc, hc, "none", r=16, stroke=INK, width=OUTLINE_W))
    title = text(0, -44, v["name"].upper(), 17, WHITE, outline=INK, outline_w=4.5)
    car = group(frag, f"translate(0,-1) scale({scale:.4f}) translate({-cx:.2f},{-cy:.2f})")
    ground_y = (-(y0) * PTM - cy) * scale - 1
    shadow = (f'<ellipse cx="0" cy="{ground_y + 1:.2f}" rx="{(x1 - x0) * PTM * scale * 0.48:.2f}" '
              f'ry="3" fill="{INK}" opacity="0.2"/>')
    # In the scene atlas beside the chassis: it balances the start-up decodes.
    return Picture(v["page"], PAGE_W, PAGE_H, card + shadow + car + title, defs, dest="Scene")


def pictures():
    out = []
    wheels_done = set()
    for v in VEHICLES:
        out.append(chassis_picture(v))
        for _, _, r, n in v["wheels"]:
            if n not in wheels_done:
                wheels_done.add(n)
                out.append(wheel_picture(n, r))
        out.append(page_picture(v))
    return out
