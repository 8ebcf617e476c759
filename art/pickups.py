"""Pickups and the ball figure.  Each is drawn around its body origin and sized
to its sensor circle (radius 0.5 m = 20 points; the ball 0.48 m)."""

import math

from style import (BLUE, BLUE_D, GLASS_L, GREEN, GREEN_D, GREY, GREY_D, GREY_L, INK,
                   OUTLINE_W, RED, RED_D, SKY, TYRE, WHITE, YELLOW, YELLOW_D, Picture, circle,
                   darker, group, lighter, line, path, poly, rect, text)

SIZE = 44


def badge(x, y, colour):
    return (circle(x, y, 6.5, colour, INK, 1.6)
            + rect(x - 3.8, y - 1.1, 7.6, 2.2, WHITE) + rect(x - 1.1, y - 3.8, 2.2, 7.6, WHITE))


def gas_can():
    body = [(-12, -15), (8, -15), (14, -9), (14, 17), (-14, 17), (-14, -13)]
    out = [poly([(x + 1.5, y + 2) for x, y in body], INK, extra=' opacity="0.25"')]
    out.append(rect(-9, -20, 9, 7, GREY_D, r=2, stroke=INK, width=1.6))
    out.append(rect(2, -19, 7, 6, YELLOW, r=1.5, stroke=INK, width=1.6))
    out.append(poly(body, RED, INK, OUTLINE_W))
    out.append(poly([(-14, 8), (14, 8), (14, 17), (-14, 17)], RED_D))
    out.append(poly(body, "none", INK, OUTLINE_W))
    out.append(line(-9, -8, 9, 12, RED_D, 3.2))
    out.append(line(9, -8, -9, 12, RED_D, 3.2))
    out.append(rect(-9, -8, 18, 20, "none", r=3, stroke=darker(RED, 0.7), width=1.4))
    out.append(line(-10, -11, -10, 4, lighter(RED, 0.5), 2.2))
    return "".join(out)


def spare_wheel():
    R = 18
    out = [circle(1.5, 2, R, INK, extra=' opacity="0.25"'), circle(0, 0, R, TYRE, INK, OUTLINE_W)]
    for i in range(12):
        out.append(group(rect(-2, -R + 0.8, 4, 3.2, "#4a4d5e", r=0.8), f"rotate({30 * i})"))
    out.append(circle(0, 0, 11, GREY_L, INK, 1.6))
    for i in range(5):
        a = 2 * math.pi * i / 5 - math.pi / 2
        out.append(poly([(4 * math.cos(a - 0.35), 4 * math.sin(a - 0.35)),
                         (9 * math.cos(a - 0.45), 9 * math.sin(a - 0.45)),
                         (9 * math.cos(a + 0.45), 9 * math.sin(a + 0.45)),
                         (4 * math.cos(a + 0.35), 4 * math.sin(a + 0.35))], GREY_D))
    out.append(circle(0, 0, 3.2, GREY, INK, 1.2))
    out.append(badge(12, -12, GREEN))
    return "".join(out)


def water_can():
    body = [(-13, -9), (-8, -16), (8, -16), (13, -9), (13, 16), (-13, 16)]
    out = [poly([(x + 1.5, y + 2) for x, y in body], INK, extra=' opacity="0.25"')]
    out.append(rect(-5, -21, 10, 6, WHITE, r=1.5, stroke=INK, width=1.6))
    out.append(poly(body, BLUE, INK, OUTLINE_W))
    out.append(f'<clipPath id="w">{poly(body, "#000")}</clipPath>')
    wave = "M -14,2 C -8,-2 -4,5 0,1 C 4,-3 8,4 14,0 L 14,17 L -14,17 Z"
    out.append(f'<g clip-path="url(#w)">{path(wave, SKY)}'
               f'{rect(-14, 11, 28, 6, lighter(SKY, 0.2))}</g>')
    out.append(poly(body, "none", INK, OUTLINE_W))
    drop = "M 0,-10 C 3,-5 6,-2 6,1 C 6,5 3,7 0,7 C -3,7 -6,5 -6,1 C -6,-2 -3,-5 0,-10 Z"
    out.append(path(drop, WHITE, INK, 1.4))
    out.append(line(-9, -8, -9, 10, lighter(BLUE, 0.5), 2.2))
    return "".join(out)


def tyre():
    R = 19
    out = [circle(1.5, 2, R, INK, extra=' opacity="0.25"'), circle(0, 0, R, TYRE, INK, OUTLINE_W)]
    for i in range(16):
        out.append(group(poly([(-2.2, -R + 0.6), (2.2, -R + 0.6), (3.4, -R + 5), (-1, -R + 5)],
                              "#4d5162"), f"rotate({22.5 * i})"))
    out.append(circle(0, 0, 12.5, "#393c4b", INK, 1.4))
    out.append(circle(0, 0, 8.5, YELLOW, INK, 1.6))
    out.append(text(0, 3.3, "F", 9.5, INK))
    out.append(f'<path d="M -13,-7 A 14 14 0 0 1 -4,-13.5" fill="none" stroke="#666a7c" '
               f'stroke-width="2" stroke-linecap="round"/>')
    return "".join(out)


def girl(frame):
    """A kid in a clear bubble ball, waving; three frames of the wave."""
    R = 19.2
    out = [f'<clipPath id="b"><circle cx="0" cy="0" r="{R}"/></clipPath>']
    out.append(circle(0, 0, R, lighter(SKY, 0.35), INK, OUTLINE_W))
    inner = []
    inner.append(circle(0, 23, 16, lighter(GREEN, 0.2)))
    # legs and dress
    inner.append(line(-3, 8, -4, 15, INK, 2.6) + line(3, 8, 4, 15, INK, 2.6))
    inner.append(poly([(-7, 10), (7, 10), (4, -2), (-4, -2)], "#ff6f91", INK, 1.6))
    # arms: the right one waves
    wave = (-40, -10, 20)[frame]
    inner.append(line(-4, 0, -9, 6, "#f6c7a1", 2.6))
    ang = math.radians(-120 + wave)
    hx, hy = 4 + 8 * math.cos(ang), -1 + 8 * math.sin(ang)
    inner.append(line(4, -1, hx, hy, "#f6c7a1", 2.6) + circle(hx, hy, 1.8, "#f6c7a1"))
    # head, hair, face
    inner.append(circle(0, -8, 6.5, "#f6c7a1", INK, 1.6))
    inner.append(path("M -7,-8 C -7,-16 7,-16 7,-8 C 5,-12 -3,-13 -7,-8 Z", "#6b3d1f", INK, 1.2))
    inner.append(circle(-8, -6, 2.6, "#6b3d1f", INK, 1))
    inner.append(circle(8, -6, 2.6, "#6b3d1f", INK, 1))
    inner.append(circle(-2.3, -7.5, 0.9, INK) + circle(2.3, -7.5, 0.9, INK))
    inner.append(path("M -2,-4.6 C -1,-3.4 1,-3.4 2,-4.6", "none", INK, 1))
    out.append(f'<g clip-path="url(#b)">{"".join(inner)}</g>')
    out.append(circle(0, 0, R, "none", INK, OUTLINE_W))
    out.append(f'<path d="M -13,-9 A 15 15 0 0 1 -4,-15.5" fill="none" stroke="{WHITE}" '
               f'stroke-width="2.6" stroke-linecap="round" opacity="0.9"/>')
    out.append(circle(11, 9, 1.6, WHITE, extra=' opacity="0.8"'))
    return "".join(out)


def pictures():
    out = [
        Picture("Gascylinder.png", SIZE, SIZE, gas_can(), dest="Scene"),
        Picture("Wheel.png", SIZE, SIZE, spare_wheel(), dest="Scene"),
        Picture("Watercontainer.png", SIZE, SIZE, water_can(), dest="Scene"),
        Picture("Tyre.png", SIZE, SIZE, tyre(), dest="Scene"),
    ]
    for i in range(3):
        out.append(Picture(f"sapus_girl_{i + 1:02d}.png", 42, 42, girl(i), dest="Scene"))
    return out
