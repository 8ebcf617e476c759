"""Menu, HUD and pad buttons.  Every menu button comes as "…1.png" (normal)
and "…2.png" (selected: lit, pressed down)."""

import math

from style import (BLUE, GREEN, GREY, GREY_D, GREY_L, INK, OUTLINE_W, ORANGE, PURPLE, RED,
                   TEAL, WHITE, YELLOW, YELLOW_D, Picture, circle, darker, group, lighter, line,
                   path, poly, polyline, rect, regular, star, text)

# --- icons, drawn in a 36 x 36 box centred on (0, 0) ---------------------


def ic_speaker(on):
    out = poly([(-12, -5), (-6, -5), (2, -12), (2, 12), (-6, 5), (-12, 5)], WHITE)
    if on:
        out += path("M 6,-6 A 8 8 0 0 1 6,6", "none", WHITE, 3)
        out += path("M 9,-11 A 14 14 0 0 1 9,11", "none", WHITE, 3)
    else:
        out += line(6, -6, 14, 6, WHITE, 3.4) + line(14, -6, 6, 6, WHITE, 3.4)
    return out


def ic_text(s, size=26, dy=9):
    return text(0, dy, s, size, WHITE)


def ic_info():
    return circle(0, -9, 3.4, WHITE) + rect(-3, -3, 6, 15, WHITE, r=1.5)


def arc_arrow(r, start, sweep, colour, width, head):
    """An arc of radius r from angle start (degrees, y down) through sweep
    degrees, with an arrow head at its end."""
    a0 = math.radians(start)
    a1 = math.radians(start + sweep)
    x0, y0 = r * math.cos(a0), r * math.sin(a0)
    x1, y1 = r * math.cos(a1), r * math.sin(a1)
    large = 1 if abs(sweep) > 180 else 0
    flag = 1 if sweep > 0 else 0
    out = path(f"M {x0:.2f},{y0:.2f} A {r} {r} 0 {large} {flag} {x1:.2f},{y1:.2f}", "none",
               colour, width)
    # tangent direction at the end
    sgn = 1 if sweep > 0 else -1
    tx, ty = -math.sin(a1) * sgn, math.cos(a1) * sgn
    nx, ny = math.cos(a1), math.sin(a1)
    tip = (x1 + tx * head, y1 + ty * head)
    out += poly([tip, (x1 + nx * head * 0.9, y1 + ny * head * 0.9),
                 (x1 - nx * head * 0.9, y1 - ny * head * 0.9)], colour, colour, 1.5)
    return out


def ic_arrow_circle(reset=False):
    if reset:
        return arc_arrow(12, -80, -280, WHITE, 4, 7) + text(0, 4.6, "0", 12.5, WHITE)
    return arc_arrow(12, -100, 280, WHITE, 4, 7)


def ic_home():
    return (poly([(0, -14), (14, -1), (10, -1), (10, 12), (-10, 12), (-10, -1), (-14, -1)], WHITE)
            + rect(-3.5, 3, 7, 9, "#00000000") + rect(-3.5, 3, 7, 9, GREY_D, extra=' opacity="0.35"'))


def ic_cross():
    return line(-9, -9, 9, 9, WHITE, 5.5) + line(9, -9, -9, 9, WHITE, 5.5)


def ic_pause():
    return rect(-9, -11, 6, 22, WHITE, r=1.5) + rect(3, -11, 6, 22, WHITE, r=1.5)


def ic_triangle(direction):
    if direction > 0:
        return poly([(-7, -12), (12, 0), (-7, 12)], WHITE, WHITE, 3)
    return poly([(7, -12), (-12, 0), (7, 12)], WHITE, WHITE, 3)


def ic_grid():
    return "".join(rect(x, y, 10, 10, WHITE, r=2.5) for x in (-11, 1) for y in (-11, 1))


def ic_star():
    return poly(star(0, 1, 14, 6), WHITE, WHITE, 2)


def ic_podium():
    return (rect(-5, -6, 10, 18, WHITE) + rect(-15, 0, 10, 12, WHITE) + rect(5, 3, 10, 9, WHITE)
            + poly(star(0, -12, 5, 2.2), WHITE))


def ic_share():
    pts = [(-9, 0), (8, -9), (8, 9)]
    out = line(-9, 0, 8, -9, WHITE, 2.6) + line(-9, 0, 8, 9, WHITE, 2.6)
    return out + "".join(circle(x, y, 4.8, WHITE) for x, y in pts)


def ic_mail():
    return (rect(-14, -9, 28, 19, WHITE, r=2.5)
            + path("M -13,-7 L 0,3 L 13,-7", "none", "#7aa0d8", 2.4))


def ic_medal():
    return (poly([(-7, -15), (-2, -15), (3, -3), (-2, -3)], "#ffdede")
            + poly([(7, -15), (2, -15), (-3, -3), (2, -3)], WHITE)
            + circle(0, 5, 9, WHITE) + poly(star(0, 5.5, 6, 2.6), YELLOW_D))


def ic_f():
    return text(2, 12, "f", 32, WHITE)


def ic_bird():
    d = ("M -13,4 C -6,9 6,8 10,-2 C 12,-5 13,-7 15,-8 C 13,-8 12,-8 11,-9 "
         "C 8,-13 2,-12 1,-6 C -5,-6 -10,-9 -12,-12 C -13,-8 -12,-5 -9,-3 "
         "C -11,-3 -12,-3 -13,-4 C -12,0 -9,2 -7,2 C -9,4 -11,4 -13,4 Z")
    return path(d, WHITE)


def ic_gplus():
    return text(-3, 9, "G", 24, WHITE) + text(11, 2, "+", 16, WHITE)


def ic_cart():
    return (circle(0, 0, 11, YELLOW, INK, 1.6) + circle(0, 0, 7.5, "none", YELLOW_D, 1.6)
            + text(0, 4.4, "T", 12, YELLOW_D))


def ic_gear():
    teeth = "".join(group(rect(-3.2, -15.5, 6.4, 7, WHITE, r=1.2), f"rotate({45 * i})")
                    for i in range(8))
    return teeth + circle(0, 0, 8.6, "none", WHITE, 6.2)


def ic_film():
    holes = "".join(rect(x - 1.5, y, 3, 2.6, WHITE, r=0.6) for x in (-9, -3, 3, 9)
                    for y in (-9.6, 7))
    return (rect(-14, -12, 28, 24, "none", r=3, stroke=WHITE, width=2.8) + holes
            + poly([(-4, -5), (6, 0), (-4, 5)], WHITE, WHITE, 2.4))


def ic_flag():
    """The best run's flag on the ground: a pole and its pennant."""
    pennant = path("M -5,-13 C 1,-16 6,-9 14,-12 L 14,0 C 6,3 1,-4 -5,-1 Z", WHITE)
    return rect(-9, -15, 4, 30, WHITE, r=1.5) + pennant


def ic_step():
    return poly([(-10, -11), (5, 0), (-10, 11)], WHITE, WHITE, 3) + rect(6, -11, 5, 22, WHITE, r=1.5)


def ic_restart():
    return rect(-12, -11, 5, 22, WHITE, r=1.5) + poly([(11, -11), (-4, 0), (11, 11)], WHITE, WHITE, 3)


def ic_seek(forward):
    arrow = arc_arrow(12, -100, 280, WHITE, 3.6, 6.5) if forward else \
        arc_arrow(12, -80, -280, WHITE, 3.6, 6.5)
    return arrow + text(0, 4.8, "5", 13, WHITE)


def ic_speed():
    ticks = "".join(group(line(0, -14, 0, -10.5, WHITE, 2), f"rotate({a})")
                    for a in (-100, -50, 0, 50, 100))
    return (path("M -13.5,6 A 14 14 0 1 1 13.5,6", "none", WHITE, 3) + ticks
            + line(0, 3, 8, -7, WHITE, 3.2) + circle(0, 3, 3.6, WHITE))


def ic_engine():
    return (rect(-11, -5, 22, 15, WHITE, r=2) + rect(-7, -12, 14, 5, WHITE, r=1.5)
            + rect(-3, -14, 6, 3, WHITE, r=1) + rect(-16, -2, 5, 8, WHITE, r=1)
            + rect(11, -1, 4, 4, WHITE) + rect(14, -4, 3.5, 10, WHITE, r=1))


def ic_spring():
    coil = [(-7, -8), (7, -5), (-7, -2), (7, 1), (-7, 4), (7, 7)]
    return (rect(-11, -14, 22, 4.5, WHITE, r=1.5) + rect(-11, 9.5, 22, 4.5, WHITE, r=1.5)
            + polyline([(0, -10)] + coil + [(0, 10)], WHITE, 3))


def ic_tyre(colour):
    notches = "".join(group(rect(-1.6, -15, 3.2, 4.5, colour, r=1), f"rotate({30 * i + 15})")
                      for i in range(12))
    return (circle(0, 0, 15, WHITE) + notches + circle(0, 0, 8, colour)
            + circle(0, 0, 5.2, WHITE) + circle(0, 0, 2, colour))


def ic_tank(colour):
    body = poly([(-10, -7), (-4, -13), (11, -13), (11, 14), (-10, 14)], WHITE, WHITE, 2)
    spout = rect(-15, -15, 7, 5, WHITE, r=1.5)
    mark = line(-5, -3, 6, 9, colour, 2.4) + line(6, -3, -5, 9, colour, 2.4)
    return body + spout + rect(1, -11, 7, 3, colour, r=1.4) + mark


# --- shapes ----------------------------------------------------------------


def round_button(icon, colour, selected, r=23):
    body = darker(colour, 0.72)
    face = lighter(colour, 0.18) if selected else colour
    dy = 2 if selected else 0
    out = []
    if not selected:
        out.append(circle(0, 3, r, INK, extra=' opacity="0.3"'))
    else:
        out.append(circle(0, dy, r + 1.5, WHITE, extra=' opacity="0.55"'))
    out.append(circle(0, dy + 1.5, r - 1, body))
    out.append(circle(0, dy, r - 1.5, WHITE, INK, OUTLINE_W))
    out.append(circle(0, dy, r - 5, face, INK, 1.4))
    out.append(path(f"M {-(r - 8)},{dy - 4} A {r - 7} {r - 7} 0 0 1 {r - 11},{dy - (r - 9)}",
                    "none", lighter(face, 0.45), 2.6, extra=' opacity="0.9"'))
    out.append(group(icon, f"translate(0,{dy}) scale({(r - 5) / 18:.3f})"))
    return "".join(out)


def pill_button(label, colour, selected, w, h=40, icon=None, size=17):
    face = lighter(colour, 0.18) if selected else colour
    dy = 2 if selected else 0
    x0, y0 = -w / 2 + 2, -h / 2 + 2
    iw, ih = w - 4, h - 6
    out = []
    if not selected:
        out.append(rect(x0, y0 + 4, iw, ih, INK, r=ih / 2, extra=' opacity="0.3"'))
    else:
        out.append(rect(x0 - 1.5, y0 + dy - 1.5, iw + 3, ih + 3, WHITE, r=ih / 2 + 1.5,
                        extra=' opacity="0.55"'))
    out.append(rect(x0, y0 + dy, iw, ih, WHITE, r=ih / 2, stroke=INK, width=OUTLINE_W))
    out.append(rect(x0 + 3.5, y0 + dy + 3.5, iw - 7, ih - 7, face, r=(ih - 7) / 2, stroke=INK,
                    width=1.4))
    out.append(rect(x0 + 10, y0 + dy + 6, iw - 20, 4, lighter(face, 0.45), r=2,
                    extra=' opacity="0.85"'))
    tx = 0
    if icon:
        out.append(group(icon, f"translate({x0 + 4 + ih / 2:.1f},{dy + 0.5}) scale(0.62)"))
        tx = ih / 4
    out.append(text(tx, dy + size * 0.36, label, size, WHITE, outline=darker(colour, 0.55),
                    outline_w=3.2))
    return "".join(out)


def tile_button(icon, label, colour, selected, w=72, h=72, size=9.5):
    face = lighter(colour, 0.18) if selected else colour
    dy = 2 if selected else 0
    x0, y0 = -w / 2 + 2, -h / 2 + 2
    iw, ih = w - 4, h - 6
    out = []
    if not selected:
        out.append(rect(x0, y0 + 4, iw, ih, INK, r=14, extra=' opacity="0.3"'))
    else:
        out.append(rect(x0 - 1.5, y0 + dy - 1.5, iw + 3, ih + 3, WHITE, r=15,
                        extra=' opacity="0.55"'))
    out.append(rect(x0, y0 + dy, iw, ih, WHITE, r=14, stroke=INK, width=OUTLINE_W))
    out.append(rect(x0 + 3.5, y0 + dy + 3.5, iw - 7, ih - 7, face, r=11, stroke=INK, width=1.4))
    out.append(rect(x0 + 9, y0 + dy + 6.5, iw - 18, 3.5, lighter(face, 0.45), r=1.8,
                    extra=' opacity="0.85"'))
    out.append(group(icon, f"translate(0,{dy - 7}) scale({min(iw, ih) / 58:.3f})"))
    out.append(rect(x0 + 6, y0 + dy + ih - 20, iw - 12, 13, darker(face, 0.75), r=6.5))
    size = min(size, (iw - 16) / (0.8 * len(label)))
    out.append(text(0, dy + y0 + ih - 13.5 + size * 0.36, label, size, WHITE))
    return "".join(out)


# --- the button table -------------------------------------------------------

ROUND = [
    ("Soundon", ic_speaker(True), GREEN),
    ("Soundoff", ic_speaker(False), GREY),
    ("Help", ic_text("?", 30, 10.5), BLUE),
    ("Credit", ic_info(), PURPLE),
    ("Reset", ic_arrow_circle(reset=True), RED),
    ("Home", ic_home(), ORANGE),
    ("Exit", ic_cross(), RED),
    ("Pause", ic_pause(), BLUE),
    ("Repeat", ic_arrow_circle(), GREEN),
    ("Left", ic_triangle(-1), TEAL),
    ("Right", ic_triangle(1), TEAL),
    ("Options", ic_gear(), TEAL),
    ("Replays", ic_film(), YELLOW_D),
]

# The replay viewer's small round buttons.
PLAYBACK = [
    ("Replay-Play", ic_triangle(1), BLUE),
    ("Replay-Pause", ic_pause(), BLUE),
    ("Replay-Step", ic_step(), BLUE),
    ("Replay-Back", ic_seek(False), TEAL),
    ("Replay-Forward", ic_seek(True), TEAL),
    ("Replay-Restart", ic_restart(), GREEN),
    ("Replay-Speed", ic_speed(), ORANGE),
]

# The upgrade panel's badges, one per kind of upgrade.
UPGRADES = [
    ("Upgrade-Engine", ic_engine(), RED),
    ("Upgrade-Suspension", ic_spring(), BLUE),
    ("Upgrade-Tyres", ic_tyre(GREY_D), GREY_D),
    ("Upgrade-Tank", ic_tank(ORANGE), ORANGE),
]

PILLS = [
    ("Play", "PLAY", GREEN, 130, 58, ic_triangle(1), 24),
    ("Buy", "BUY", ORANGE, 120, 42, ic_cart(), 18),
    ("Yes", "YES", GREEN, 110, 42, None, 18),
    ("No", "NO", RED, 110, 42, None, 18),
    ("Login", "LOG IN", BLUE, 112, 42, None, 16),
    ("Logout", "LOG OUT", GREY, 112, 42, None, 16),
    ("Post Message", "MESSAGE", TEAL, 112, 42, None, 14),
    ("Post Story", "STORY", PURPLE, 112, 42, None, 16),
    ("RaceYourBest", "RACE YOUR BEST", PURPLE, 178, 36, ic_flag(), 12),
    ("RaceTheLeader", "RACE THE LEADER", BLUE, 178, 36, ic_podium(), 12),
]

TILES = [
    ("Moregames", ic_grid(), "MORE GAMES", ORANGE, 76, 76, 8.8),
    ("Rating", ic_star(), "RATE US", YELLOW_D, 76, 76, 9.5),
    ("Gamesharing", ic_podium(), "RANKINGS", BLUE, 76, 76, 9.5),
    ("Socialsharing", ic_share(), "SHARE", TEAL, 76, 76, 9.5),
    ("Testinggroup", ic_mail(), "TESTERS", PURPLE, 76, 76, 9.5),
    ("Achievements", ic_medal(), "ACHIEVEMENTS", ORANGE, 96, 96, 10),
    ("Leaderboards", ic_podium(), "LEADERBOARDS", BLUE, 96, 96, 10),
    ("Facebook", ic_f(), "FACEBOOK", "#3b5ba5", 90, 90, 10),
    ("Twitter", ic_bird(), "TWITTER", "#1da1f2", 90, 90, 10),
    ("Googleplus", ic_gplus(), "GOOGLE+", "#dd4b39", 90, 90, 10),
]


def pad_button(kind):
    """Pad buttons: white and light grey so the pad's green tint shows."""
    R = 38
    out = [circle(0, 3, R, INK, extra=' opacity="0.28"'),
           circle(0, 0, R, "#e9ecf2", INK, OUTLINE_W),
           circle(0, 0, R - 6, WHITE, "#c5cad6", 2)]
    ink = "#5c6275"
    if kind == "Forward":
        out.append(poly([(-14, -11), (4, -11), (4, -20), (22, 0), (4, 20), (4, 11), (-14, 11)],
                        ink, ink, 3))
        out.append(rect(-24, -11, 6, 22, ink, r=2))
    elif kind == "Stop":
        out.append(poly(regular(0, 0, 24, 8, 22.5), ink, ink, 2))
        out.append(text(0, 5.2, "STOP", 14, WHITE))
    elif kind == "Jump":
        out.append(poly([(-11, 12), (-11, -2), (-20, -2), (0, -22), (20, -2), (11, -2), (11, 12)],
                        ink, ink, 3))
        out.append(rect(-11, 16, 22, 5, ink, r=2))
    elif kind == "Spin":
        # Anticlockwise, the way Spin turns the vehicle.
        out.append(arc_arrow(17, 330, -130, ink, 6.5, 10))
        out.append(arc_arrow(17, 150, -130, ink, 6.5, 10))
        out.append(circle(0, 0, 5, ink))
    out.append(path(f"M {-R + 10},-10 A {R - 8} {R - 8} 0 0 1 -8,{-R + 10}", "none", WHITE, 3))
    return "".join(out)


def timer():
    out = [circle(1, 3, 20, INK, extra=' opacity="0.28"')]
    out.append(rect(-5, -25, 10, 6, GREY_D, r=2, stroke=INK, width=1.6))
    out.append(group(rect(-3, -23, 6, 5, GREY_D, r=1.5, stroke=INK, width=1.2), "rotate(40)"))
    out.append(circle(0, 0, 20, RED, INK, OUTLINE_W))
    out.append(circle(0, 0, 15.5, "#fff7e8", INK, 1.4))
    for i in range(12):
        out.append(group(line(0, -14, 0, -11.5 if i % 3 else -10, "#c9b9a0", 1.4),
                         f"rotate({30 * i})"))
    return "".join(out)


def padlock():
    out = [rect(-36, -6, 72, 66, INK, r=12, extra=' opacity="0.3"')]
    out.append(path("M -21,-4 L -21,-20 A 21 21 0 0 1 21,-20 L 21,-4", "none", INK, 14))
    out.append(path("M -21,-4 L -21,-20 A 21 21 0 0 1 21,-20 L 21,-4", "none", GREY_L, 8.5))
    out.append(rect(-34, -10, 68, 62, YELLOW, r=11, stroke=INK, width=OUTLINE_W))
    out.append(rect(-28, -4, 56, 8, lighter(YELLOW, 0.45), r=4))
    out.append(rect(-34, 34, 68, 18, YELLOW_D, r=0, extra=' opacity="0.55"'))
    out.append(circle(0, 14, 7, INK) + poly([(-4, 16), (4, 16), (6, 32), (-6, 32)], INK))
    return "".join(out)


SLIDER_W, SLIDER_H = 200, 16


def slider_track(fill):
    """The slider's groove; with fill, the part up to the knob (a frame the
    game shows cut to the value)."""
    w, h = SLIDER_W - 2, SLIDER_H - 2
    groove = GREEN if fill else GREY_D
    out = [rect(-w / 2, -h / 2, w, h, WHITE, r=h / 2, stroke=INK, width=OUTLINE_W)]
    out.append(rect(-w / 2 + 4, -h / 2 + 4, w - 8, h - 8, groove, r=(h - 8) / 2,
                    extra='' if fill else ' opacity="0.45"'))
    if fill:
        out.append(rect(-w / 2 + 8, -h / 2 + 4.6, w - 16, 1.8, lighter(GREEN, 0.5), r=0.9))
    return "".join(out)


def level_segment(full):
    """One level of an upgrade in its bar: lit when bought."""
    face = GREEN if full else GREY_L
    out = [rect(-10, -5, 20, 10, face, r=3, stroke=INK, width=1.6)]
    if full:
        out.append(rect(-7, -3.2, 14, 2, lighter(GREEN, 0.5), r=1))
    else:
        out.append(rect(-8.5, 1, 17, 2.5, GREY, r=1.2, extra=' opacity="0.5"'))
    return "".join(out)


def pictures():
    out = []
    for name, icon, colour in ROUND:
        for sel in (False, True):
            out.append(Picture(f"{name}{2 if sel else 1}.png", 50, 52,
                               round_button(icon, colour, sel), dest="Buttons"))
    for name, label, colour, w, h, icon, size in PILLS:
        for sel in (False, True):
            out.append(Picture(f"{name}{2 if sel else 1}.png", w, h + 4,
                               pill_button(label, colour, sel, w, h, icon, size),
                               dest="Buttons"))
    for name, icon, label, colour, w, h, size in TILES:
        for sel in (False, True):
            out.append(Picture(f"{name}{2 if sel else 1}.png", w, h + 2,
                               tile_button(icon, label, colour, sel, w, h, size),
                               dest="Buttons"))
    for kind in ("Forward", "Stop", "Spin", "Jump"):
        out.append(Picture(f"{kind}.png", 80, 82, pad_button(kind), dest="Buttons"))
    out.append(Picture("Timer.png", 46, 54, group(timer(), "translate(0,3)"), dest="Buttons"))
    out.append(Picture("locked.png", 80, 100, group(padlock(), "translate(0,-2)"),
                       dest="Buttons"))
    for name, icon, colour in PLAYBACK:
        for sel in (False, True):
            out.append(Picture(f"{name}{2 if sel else 1}.png", 36, 38,
                               round_button(icon, colour, sel, r=16), dest="Buttons"))
    for name, icon, colour in UPGRADES:
        out.append(Picture(f"{name}.png", 48, 50, round_button(icon, colour, False, r=22),
                           dest="Buttons"))
    for sel in (False, True):
        out.append(Picture(f"SliderKnob{2 if sel else 1}.png", 30, 32,
                           round_button("", BLUE, sel, r=14), dest="Buttons"))
    out.append(Picture("SliderTrack.png", SLIDER_W, SLIDER_H, slider_track(False),
                       dest="Buttons"))
    out.append(Picture("SliderFill.png", SLIDER_W, SLIDER_H, slider_track(True), dest="Buttons"))
    out.append(Picture("LevelBar-Full.png", 22, 12, level_segment(True), dest="Buttons"))
    out.append(Picture("LevelBar-Empty.png", 22, 12, level_segment(False), dest="Buttons"))
    return out
