"""The static level "Velkaro1.svg".

World y is up, the document's y is down: a document point (x, y) lies at world
(x, HEIGHT - y) points.  The generated ground's top is at world y 85.5; the
vehicle starts at world (150, 120).  Everything here sits above the ground.
"""

HEIGHT = 320
WIDTH = 1600


def doc_y(world_y):
    return HEIGHT - world_y


def arc(ident, cx, cy, r, game_data, physics=None):
    """An Inkscape circle: the reader takes the sodipodi attributes; "d" is the
    same circle as absolute cubic curves for other programs."""
    y = doc_y(cy)
    k = 0.5523 * r
    d = (f"M {cx + r:g},{y:g} C {cx + r:g},{y + k:g} {cx + k:g},{y + r:g} {cx:g},{y + r:g} "
         f"C {cx - k:g},{y + r:g} {cx - r:g},{y + k:g} {cx - r:g},{y:g} "
         f"C {cx - r:g},{y - k:g} {cx - k:g},{y - r:g} {cx:g},{y - r:g} "
         f"C {cx + k:g},{y - r:g} {cx + r:g},{y - k:g} {cx + r:g},{y:g} Z")
    phys = f' physics="{physics}"' if physics else ""
    return (f'    <path id="{ident}" sodipodi:type="arc" sodipodi:cx="{cx:g}" '
            f'sodipodi:cy="{y:g}" sodipodi:rx="{r:g}" sodipodi:ry="{r:g}" d="{d}" '
            f'style="fill:#ffc928;stroke:#23263a;stroke-width:2"{phys} '
            f'game_data="{game_data}"/>\n')


def ground_rect(ident, left, top, width, height):
    """A textured platform; its body origin is the top-left corner."""
    return (f'    <rect id="{ident}" x="{left:g}" y="{doc_y(top):g}" width="{width:g}" '
            f'height="{height:g}" style="fill:#8a5a34;stroke:#23263a;stroke-width:2" '
            f'game_data="object=Ground"/>\n')


def document():
    out = []
    out.append('<?xml version="1.0" encoding="UTF-8" standalone="no"?>\n')
    out.append(
        '<svg xmlns="http://www.w3.org/2000/svg"\n'
        '   xmlns:sodipodi="http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd"\n'
        '   xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape"\n'
        f'   width="{WIDTH}px" height="{HEIGHT}px" viewBox="0 0 {WIDTH} {HEIGHT}"\n'
        '   version="1.1" id="velkaro-level-1">\n')
    out.append('  <sodipodi:namedview id="view" pagecolor="#bfe8ff" showgrid="true"\n'
               '     inkscape:document-units="px" inkscape:current-layer="physics"/>\n')
    # A locked guide layer: where the game lays its endless ground.  Its label
    # does not start with "physics", so the game ignores it.
    out.append('  <g inkscape:groupmode="layer" inkscape:label="guide: generated ground" '
               'id="guide" sodipodi:insensitive="true" style="opacity:0.5">\n')
    out.append(f'    <rect id="ground-guide" x="-240" y="{doc_y(85.5):g}" width="{WIDTH + 240}" '
               f'height="87" style="fill:#6fbf5a"/>\n')
    out.append(f'    <rect id="vehicle-guide" x="90" y="{doc_y(160):g}" width="120" height="60" '
               'style="fill:none;stroke:#e8443e;stroke-dasharray:4,4"/>\n')
    out.append("  </g>\n")
    out.append('  <g inkscape:groupmode="layer" inkscape:label="physics" id="physics">\n')
    # Start wall: the left end of the track, with a tyre bumper (the post) on it.
    out.append(ground_rect("start-wall", -60, 326, 80, 240))
    out.append('    <path id="bumper-post" transform="translate(-20,114)" '
               'd="M -20,-120 L 20,-120 L 20,120 L -20,120 Z" '
               'style="fill:none;stroke:#23263a;stroke-width:2" game_data="object=rectangle"/>\n')
    # A ledge high enough for every vehicle to pass under, to land on after a jump.
    out.append(ground_rect("ledge", 820, 226, 220, 20))
    # The ball with the waving kid, ahead of the start.
    out.append(arc("ball", 470, 106, 19.2, "object=circle"))
    # Two floating tokens above the track.
    out.append(arc("fruit-1", 330, 190, 20, "object=Fruit", "isSensor=1"))
    out.append(arc("fruit-2", 930, 262, 20, "object=Fruit", "isSensor=1"))
    out.append("  </g>\n")
    out.append("</svg>\n")
    return "".join(out)
