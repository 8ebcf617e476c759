"""Full-screen panels and pages: pause, results, help pages, credits, the
maker's logo and the title.  Full-screen pictures are 480 x 320 points so the
positions the screens give their children match screen positions."""

import math

import buttons
import pickups
import ramps
import vehicles
from style import (BLUE, BLUE_D, CREAM, GREEN, GREEN_D, GREY, GREY_D, GREY_L, INK, OUTLINE_W,
                   ORANGE, PURPLE, RED, RED_D, SKY, TEAL, WHITE, YELLOW, YELLOW_D, Picture,
                   circle, darker, group, lighter, line, path, poly, rect, star, text)

W, H = 480, 320


def s(x, y):
    """Screen position (origin bottom left) to picture coordinates."""
    return x - W / 2, H / 2 - y


def card(x0, y0, x1, y1, fill=WHITE, r=18, border=INK):
    """A card from screen corner (x0, y0) to (x1, y1)."""
    ax, ay = s(x0, y1)
    w, h = x1 - x0, y1 - y0
    return (rect(ax + 2, ay + 5, w, h, INK, r=r, extra=' opacity="0.3"')
            + rect(ax, ay, w, h, fill, r=r, stroke=border, width=OUTLINE_W))


def banner(cx, cy, label, colour, w, size=24):
    x, y = s(cx, cy)
    h = size * 1.7
    return (rect(x - w / 2 + 2, y - h / 2 + 4, w, h, INK, r=h / 2, extra=' opacity="0.3"')
            + rect(x - w / 2, y - h / 2, w, h, colour, r=h / 2, stroke=INK, width=OUTLINE_W)
            + rect(x - w / 2 + 12, y - h / 2 + 5, w - 24, 4, lighter(colour, 0.45), r=2)
            + text(x, y + size * 0.36, label, size, WHITE, outline=darker(colour, 0.5),
                   outline_w=4))


def coin(x, y, r=9):
    return (circle(x, y, r, YELLOW, INK, 1.6) + circle(x, y, r * 0.68, "none", YELLOW_D, 1.4)
            + text(x, y + r * 0.42, "T", r * 1.15, YELLOW_D))


# --- pause -------------------------------------------------------------------


def pause_screen():
    out = [rect(-W / 2, -H / 2, W, H, INK, extra=' opacity="0.55"')]
    out.append(card(70, 10, 410, 300, "#f4f7fc"))
    out.append(banner(240, 272, "PAUSED", BLUE, 190, 24))
    x, y = s(240, 175)
    out.append(group(pickups.gas_can(), f"translate({x - 70},{y}) scale(1.2)"))
    out.append(group(buttons.timer(), f"translate({x},{y + 3}) scale(1.2)"))
    out.append(group(pickups.spare_wheel(), f"translate({x + 70},{y}) scale(1.2)"))
    out.append(text(*s(240, 118), "Take a breath. The run waits for you.", 12, GREY_D, weight="bold"))
    for bx, label in ((120, "SOUND"), (180, "HOME"), (240, "RESUME"), (300, "HELP"),
                      (360, "RETRY")):
        out.append(text(*s(bx, 72), label, 8.5, GREY_D))
    return "".join(out)


# --- results -----------------------------------------------------------------

ROWS = [(220, "DISTANCE"), (170, "SPIN BONUS"), (115, "SCORE"), (60, "TOKENS")]


def trophy(x, y):
    out = [path(f"M {x - 34},{y - 30} C {x - 56},{y - 30} {x - 52},{y + 4} {x - 24},{y + 2}",
                "none", INK, 9),
           path(f"M {x - 34},{y - 30} C {x - 56},{y - 30} {x - 52},{y + 4} {x - 24},{y + 2}",
                "none", YELLOW, 4.5),
           path(f"M {x + 34},{y - 30} C {x + 56},{y - 30} {x + 52},{y + 4} {x + 24},{y + 2}",
                "none", INK, 9),
           path(f"M {x + 34},{y - 30} C {x + 56},{y - 30} {x + 52},{y + 4} {x + 24},{y + 2}",
                "none", YELLOW, 4.5)]
    out.append(path(f"M {x - 36},{y - 40} L {x + 36},{y - 40} C {x + 36},{y + 4} {x + 14},{y + 16} "
                    f"{x},{y + 16} C {x - 14},{y + 16} {x - 36},{y + 4} {x - 36},{y - 40} Z",
                    YELLOW, INK, OUTLINE_W))
    out.append(path(f"M {x - 26},{y - 32} C {x - 26},{y - 8} {x - 18},{y + 2} {x - 10},{y + 6}",
                    "none", lighter(YELLOW, 0.6), 4))
    out.append(rect(x - 7, y + 15, 14, 16, YELLOW_D, stroke=INK, width=1.8))
    out.append(rect(x - 26, y + 30, 52, 12, BROWN_OR(), r=3, stroke=INK, width=OUTLINE_W))
    out.append(poly(star(x, y - 14, 13, 5.5), WHITE, INK, 1.4))
    return "".join(out)


def BROWN_OR():
    return "#9a5b2e"


def broken_car(x, y):
    v = vehicles.VEHICLES[1]
    defs, frag = vehicles.vehicle_fragment(v, "res")
    out = defs
    for i, (dx, dy, r) in enumerate(((-4, -48, 12), (8, -66, 15), (-6, -88, 18))):
        out += circle(x + dx, y + dy, r, "#c9cdd8", INK, 1.6, extra=' opacity="0.95"')
    out += group(frag, f"translate({x},{y}) rotate(-8) scale(0.9)")
    out += group(buttons.timer(), f"translate({x + 44},{y - 62}) scale(0.9)")
    return out


def result_panel(won):
    out = [card(16, 12, 464, 308, "#fdfaf2")]
    colour = GREEN if won else RED
    out.append(banner(240, 276, "GREAT RUN!" if won else "OUT OF TIME", colour, 250, 24))
    if won:
        out.append(trophy(*s(110, 175)))
        out.append(text(*s(110, 108), "50 units or more!", 10, GREY_D))
    else:
        out.append(broken_car(*s(108, 160)))
        out.append(text(*s(110, 104), "Reach 50 to win", 10, GREY_D))
    for y, label in ROWS:
        x0, yy = s(214, y + 18)
        out.append(rect(x0, yy, 240, 36, "#efe8d6", r=12, stroke=INK, width=1.6))
        out.append(rect(x0 + 144, yy + 4, 84, 28, WHITE, r=9, stroke="#d4c9ae", width=1.4))
        out.append(text(*s(350, y - 5), label, 14, GREY_D, anchor="end"))
    out.append(coin(*s(228, 60), 7))
    return "".join(out)


# --- help pages ----------------------------------------------------------------

PW, PH = 300, 190


def page(title, colour, body):
    out = [rect(-PW / 2 + 2, -PH / 2 + 5, PW - 4, PH - 6, INK, r=16, extra=' opacity="0.3"'),
           rect(-PW / 2 + 2, -PH / 2 + 2, PW - 4, PH - 6, WHITE, r=16, stroke=INK,
                width=OUTLINE_W),
           rect(-PW / 2 + 2, -PH / 2 + 2, PW - 4, 32, colour, r=16),
           rect(-PW / 2 + 2, -PH / 2 + 20, PW - 4, 14, colour),
           line(-PW / 2 + 3, -PH / 2 + 34, PW / 2 - 3, -PH / 2 + 34, INK, 1.6),
           rect(-PW / 2 + 2, -PH / 2 + 2, PW - 4, PH - 6, "none", r=16, stroke=INK,
                width=OUTLINE_W),
           text(0, -PH / 2 + 24, title, 16, WHITE, outline=darker(colour, 0.5), outline_w=3.5)]
    return "".join(out) + body


def help_controls():
    items = [("Forward", "DRIVE", "hold to go"), ("Stop", "BRAKE", "wheels down"),
             ("Jump", "JUMP", "from the ground"), ("Spin", "SPIN", "tap in the air")]
    out = ""
    for i, (kind, word, hint) in enumerate(items):
        x = -108 + i * 72
        out += group(buttons.pad_button(kind), f"translate({x},-10) scale(0.62)")
        out += text(x, 30, word, 12, INK)
        out += text(x, 43, hint, 8.2, GREY_D)
    out += text(0, 70, "Tap and hold the pad buttons at the bottom.", 9, GREY_D)
    return page("CONTROLS", BLUE, out)


def help_meters():
    rows = [(pickups.gas_can(), "FUEL", "Empty tank: the engine stops."),
            (pickups.water_can(), "WATER", "No water: the engine smokes."),
            (pickups.spare_wheel(), "TYRES", "Worn tyres: less and less grip.")]
    out = ""
    for i, (icon, word, hint) in enumerate(rows):
        y = -38 + i * 38
        out += group(icon, f"translate(-112,{y}) scale(0.72)")
        out += text(-88, y - 2, word, 12, INK, anchor="start")
        out += text(-88, y + 11, hint, 9, GREY_D, anchor="start", weight="normal")
    out += rect(-136, 66, 272, 20, "#e9f6ea", r=8)
    out += text(0, 80, "Drive through pickups to top up the meters!", 9.2, GREEN_D)
    return page("METERS", ORANGE, out)


def help_countdown():
    out = group(buttons.timer(), "translate(-90,5) scale(1.7)")
    out += text(-90, 14, "10", 20, WHITE, outline=INK, outline_w=4)
    lines = ["Too slow? When you drive", "slower than 2.5 m/s the", "timer counts down from 10.",
             "At 00 the run is over.", "Speed up to reset it!"]
    for i, l in enumerate(lines):
        out += text(-40, -28 + i * 17, l, 10.5, INK if i < 4 else RED_D, anchor="start",
                    weight="bold" if i in (3, 4) else "normal")
    return page("COUNTDOWN", RED, out)


def help_tokens():
    # Spin turns the vehicle anticlockwise, and only turns that way count:
    # the arrow and the words say so.
    out = group(buttons.arc_arrow(15, -20, -280, PURPLE, 6, 10), "translate(-110,-30)")
    lines = [(-45, "Tap SPIN in the air: each tap turns", 9.5, INK, "normal"),
             (-32, "the car back, anticlockwise.", 9.5, INK, "normal"),
             (-17, "+100 SPIN BONUS a full turn", 12, PURPLE, "bold")]
    for y, words, size, colour, weight in lines:
        out += text(-86, y, words, size, colour, anchor="start", weight=weight)
    out += text(0, -3, "Only anticlockwise turns count: undo clockwise flips first.", 8.4,
                GREY_D, weight="normal")
    out += rect(-136, 5, 272, 24, "#f1ecfb", r=8)
    out += text(0, 22, "SCORE = DISTANCE + SPIN BONUS", 11, INK)
    out += coin(-104, 52, 12)
    out += text(-84, 48, "Your score adds to your tokens.", 10, INK, anchor="start",
                weight="normal")
    out += text(-84, 63, "1000 tokens unlock a new vehicle!", 10, ORANGE, anchor="start")
    return page("SPINS & TOKENS", PURPLE, out)


# --- credits, logo, title -----------------------------------------------------


def credits():
    w, h = 340, 210
    out = [rect(-w / 2 + 2, -h / 2 + 5, w - 4, h - 6, INK, r=18, extra=' opacity="0.3"'),
           rect(-w / 2 + 2, -h / 2 + 2, w - 4, h - 6, WHITE, r=18, stroke=INK, width=OUTLINE_W)]
    out.append(text(0, -h / 2 + 36, "CREDITS", 22, YELLOW, outline=INK, outline_w=5))
    rows = [("A GAME BY", "Tolvane Games"), ("DESIGN & CODE", "The Velkaro team"),
            ("ART & SOUND", "Made in-house"), ("PHYSICS", "Box2D"),
            ("FONT", "DejaVu Sans")]
    for i, (k, v) in enumerate(rows):
        y = -42 + i * 24
        out.append(text(-8, y, k, 10, GREY, anchor="end"))
        out.append(text(4, y, v, 12, INK, anchor="start"))
    out.append(text(0, h / 2 - 18, "Thanks for playing!", 11, GREEN_D))
    return "".join(out)


def logo():
    out = [rect(-178, -118, 356, 236, "#fdf8ee", r=28),
           '<clipPath id="lg"><rect x="-178" y="-118" width="356" height="236" rx="28"/></clipPath>']
    rings = "".join(circle(0, -10, 150 - i * 18, lighter(ORANGE, 0.86) if i % 2 == 0 else "#fdf8ee")
                    for i in range(8))
    out.append(f'<g clip-path="url(#lg)">{rings}</g>')
    # A mark: a wheel rolling off a ramp.
    out.append(poly([(-70, 10), (40, 10), (40, -28)], ORANGE, INK, OUTLINE_W))
    out.append(poly([(-52, 10), (40, 10), (40, -20)], lighter(ORANGE, 0.3)))
    out.append(poly([(-70, 10), (40, 10), (40, -28)], "none", INK, OUTLINE_W))
    out.append(group(vehicles.wheel_fragment("Taxi Wheel.png", 0.55), "translate(62,-58)"))
    out.append(path("M 20,-40 C 28,-52 36,-58 44,-62", "none", GREY_L, 3,
                    extra=' stroke-dasharray="4 5"'))
    out.append(text(0, 62, "TOLVANE", 46, INK, extra=' letter-spacing="4"'))
    out.append(text(0, 88, "G A M E S", 16, ORANGE))
    return "".join(out)


def title():
    out = [f'<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
           f'<stop offset="0" stop-color="#4aa8f0"/><stop offset="1" stop-color="#bfe8ff"/>'
           f'</linearGradient>']
    out.append(rect(-W / 2, -H / 2, W, H, "url(#sky)"))
    out.append(circle(160, -100, 34, "#fff3b0", extra=' opacity="0.9"'))
    import backgrounds
    out.append(group(backgrounds.skyline(3, 480, 320, 3), "translate(-240,-160)"))
    out.append(group(backgrounds.skyline(2, 480, 320, 5), "translate(-240,-160)"))
    out.append(rect(-W / 2, 86, W, 80, "#8a5a34"))
    out.append(rect(-W / 2, 80, W, 12, GREEN, stroke=INK, width=1.6))
    ramp = ramps.picture("Ramp2-a")
    out.append(ramp.defs + group(ramp.body, "translate(-120,82)"))
    v = vehicles.VEHICLES[0]
    defs, frag = vehicles.vehicle_fragment(v, "ttl")
    out.insert(0, defs)
    out.append(group(frag, "translate(60,8) rotate(-14) scale(0.72)"))
    out.append(path("M -40,48 C -10,20 10,10 20,16", "none", WHITE, 3,
                    extra=' stroke-dasharray="6 6" opacity="0.8"'))
    out.append(text(0, -70, "VELKARO", 64, YELLOW, outline=INK, outline_w=10,
                    extra=' letter-spacing="3"'))
    out.append(text(0, -70, "VELKARO", 64, YELLOW, extra=' letter-spacing="3"'))
    out.append(rect(-92, -56, 184, 26, RED, r=13, stroke=INK, width=OUTLINE_W))
    out.append(text(0, -38, "RAMP  JUMPING", 15, WHITE))
    return "".join(out)


def pictures():
    return [
        Picture("pausescreen.png", W, H, pause_screen(), dest="Scene-1"),
        Picture("level cmplt-won.png", W, H, result_panel(True), dest="Scene-1"),
        Picture("level cmplt-failed.png", W, H, result_panel(False), dest="Scene-1"),
        Picture("Instruction1.png", PW, PH, help_controls(), dest="Scene-1"),
        Picture("Instruction2.png", PW, PH, help_meters(), dest="Scene-1"),
        Picture("Instruction3.png", PW, PH, help_countdown(), dest="Scene-1"),
        Picture("Instruction4.png", PW, PH, help_tokens(), dest="Scene-1"),
        # With the logo and the title, so no atlas is much bigger than the others.
        Picture("CreditsScreen-1.png", 340, 210, credits(), dest="Buttons"),
        Picture("Logo.png", 360, 240, logo(), dest="Buttons"),
        Picture("RAMP INTERFACE.png", W, H, title(), dest="Buttons"),
    ]
