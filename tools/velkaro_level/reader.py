"""What the game's level reader makes of transforms and path data, next to
what the drawing means."""

import math
import re

import svgelements

_STRTOD = re.compile(r"\s*([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)")
_NUMBER = re.compile(r"-?\d+(?:\.\d+)?(?:[eE][-+]?\d+)?$")
_ARGUMENTS = {"M": 2, "L": 2, "C": 6, "Z": 0, "z": 0}
_TOLERANCE = 1e-6

# Box2D's linear slop (0.005 m) at the game's 40 pixels per metre: outline
# points closer than this merge into the next one.
SLOP_PIXELS = 0.005 * 40
CURVE_SAMPLES = 15
# What is kept of a row of edges shorter than SHORT_EDGE_PIXELS is drawn again
# with edges of up to MAX_EDGES_SIMPLIFIED of them, leaving out points that lie
# within SIMPLIFY_TOLERANCE_PIXELS of their new edge (SVGParser's constants).
SHORT_EDGE_PIXELS = 0.5
SIMPLIFY_TOLERANCE_PIXELS = 0.1
MAX_EDGES_SIMPLIFIED = 16


def _strtod(text):
    match = _STRTOD.match(text)
    return float(match.group(1)) if match else 0.0


def game_transform(text):
    """The transform the reader takes from a "transform" attribute: only a
    leading translate or matrix, with comma-separated numbers."""
    if text.startswith("translate"):
        pieces = text[10:-1].split(",")
        ty = _strtod(pieces[1]) if len(pieces) > 1 else 0.0
        return svgelements.Matrix(1, 0, 0, 1, _strtod(pieces[0]), ty)
    if text.startswith("matrix"):
        pieces = text[7:-1].split(",")
        if len(pieces) >= 6:
            return svgelements.Matrix(*(_strtod(p) for p in pieces[:6]))
    return svgelements.Matrix()


def drawn_transform(text):
    """The transform the attribute means in SVG."""
    return svgelements.Matrix(text or "")


def same(m, n):
    return all(math.isclose(x, y, rel_tol=_TOLERANCE, abs_tol=_TOLERANCE)
               for x, y in zip(_entries(m), _entries(n)))


def _entries(m):
    return (m.a, m.b, m.c, m.d, m.e, m.f)


def honoured(text):
    """Whether the reader takes the attribute as drawn."""
    return same(game_transform(text), drawn_transform(text))


def is_identity(m):
    return same(m, svgelements.Matrix())


def is_rigid(m):
    """A rotation and translation: the only transforms under which the reader
    keeps path and rect shapes as drawn."""
    return (math.isclose(math.hypot(m.a, m.b), 1, abs_tol=_TOLERANCE)
            and math.isclose(math.hypot(m.c, m.d), 1, abs_tol=_TOLERANCE)
            and abs(m.a * m.c + m.b * m.d) <= _TOLERANCE
            and m.a * m.d - m.b * m.c > 0)


def is_similarity(m):
    """A uniform scale with rotation, mirroring and translation: the reader
    scales a circle's radius right under these."""
    sx, sy = math.hypot(m.a, m.b), math.hypot(m.c, m.d)
    return (math.isclose(sx, sy, rel_tol=_TOLERANCE)
            and abs(m.a * m.c + m.b * m.d) <= _TOLERANCE * sx * sy)


def path_data_problem(d):
    """Why the reader would misread path data d, or None when it reads it as
    drawn: only absolute M (one point), L, C and Z, every letter and number
    alone between single separators."""
    if not d.strip():
        return None
    pieces = re.sub(r"[\n\t\r ]", ",", d.strip()).split(",")
    unread = sorted({c for c in re.findall(r"[A-Za-z]", d) if c not in _ARGUMENTS and c not in "eE"})
    if unread:
        return "uses path commands %s, which the game does not read" % " ".join(unread)
    command, numbers = None, 0
    for piece in pieces:
        if piece in _ARGUMENTS:
            if command is not None and not _complete(command, numbers):
                return "has a %s command with %d numbers" % (command, numbers)
            if command is None and piece != "M":
                return "does not start with M"
            command, numbers = piece, 0
        elif _NUMBER.match(piece) and command is not None:
            numbers += 1
        else:
            return "is spaced or numbered in a way the game misreads (%r)" % piece
    if command is not None and not _complete(command, numbers):
        return "has a %s command with %d numbers" % (command, numbers)
    return None


def _complete(command, numbers):
    if command == "M":
        return numbers == 2  # further pairs would be read as moves, not lines
    step = _ARGUMENTS[command]
    return numbers == 0 if step == 0 else numbers > 0 and numbers % step == 0


def merged_short_edges(d):
    """How many points of absolute M, L, C, Z path data d the game merges into
    the next one because they lie closer than SLOP_PIXELS to the point before
    (a curve is cut into CURVE_SAMPLES points first)."""
    return short_edges(d)[0]


def short_edges(d):
    """(merged, simplified): the points of path data d the game merges (see
    merged_short_edges), and how many of the points kept it then leaves out
    of rows of edges shorter than SHORT_EDGE_PIXELS."""
    merged = simplified = 0
    for outline in _outlines(d):
        kept = _kept(outline)
        merged += len(outline) - len(kept)
        simplified += _simplified(kept)
    return merged, simplified


def _outlines(d):
    """The subpaths of absolute M, L, C, Z path data d as the game samples
    them, up to the first command it does not read."""
    tokens = re.sub(r"[\n\t\r ,]+", " ", d).split()
    start, outline, command, i = (0.0, 0.0), [(0.0, 0.0)], None, 0

    def point(at):
        return float(tokens[at]), float(tokens[at + 1])

    try:
        while i < len(tokens):
            if tokens[i] in _ARGUMENTS:
                command = tokens[i]
                i += 1
            if command in ("Z", "z"):
                outline.append(start)
                yield outline
                outline = [start]
                while i < len(tokens) and tokens[i] not in _ARGUMENTS:
                    i += 1  # numbers after a close are skipped
            elif command == "M":
                yield outline
                start = point(i)
                outline = [start]
                i += 2
            elif command == "L":
                outline.append(point(i))
                i += 2
            elif command == "C":
                c1, c2, end = point(i), point(i + 2), point(i + 4)
                outline += _bezier(outline[-1], c1, c2, end)[1:]
                i += 6
            else:
                return
    except (ValueError, IndexError):
        pass
    yield outline


def _bezier(p0, p1, p2, p3, n=CURVE_SAMPLES):
    points = []
    for k in range(n):
        t = k / (n - 1)
        a, b, c, e = (1 - t) ** 3, 3 * (1 - t) ** 2 * t, 3 * (1 - t) * t ** 2, t ** 3
        points.append((a * p0[0] + b * p1[0] + c * p2[0] + e * p3[0],
                       a * p0[1] + b * p1[1] + c * p2[1] + e * p3[1]))
    return points


def _close(p, q):
    return math.hypot(p[0] - q[0], p[1] - q[1]) < SLOP_PIXELS


def _kept(outline):
    """The game's merging of one subpath: a point too close to the last one
    kept is left out, and the last point stays where it was drawn."""
    kept, last_merged = outline[:1], False
    for p in outline[1:]:
        last_merged = _close(kept[-1], p)
        if not last_merged:
            kept.append(p)
    if last_merged:
        while len(kept) > 1 and _close(kept[-2], outline[-1]):
            kept.pop()
        if len(kept) > 1:
            kept[-1] = outline[-1]
    return kept


def _simplified(points):
    """How many points the game leaves out of the rows of short edges of a
    merged subpath: from each point kept, the farthest point along the row
    whose edge from it passes within the tolerance of every point between,
    never closer to it than the slop."""
    left_out, start, last = 0, 0, len(points) - 1
    while start < last:
        end = start + 1
        for to in range(start + 1, min(last, start + MAX_EDGES_SIMPLIFIED) + 1):
            if (math.dist(points[to - 1], points[to]) >= SHORT_EDGE_PIXELS
                    or not _follows(points, start, to)):
                break
            if not _close(points[start], points[to]):
                end = to
        left_out += end - start - 1
        start = end
    return left_out


def _follows(points, start, end):
    (ax, ay), (bx, by) = points[start], points[end]
    ex, ey = bx - ax, by - ay
    length_sq = ex * ex + ey * ey
    for px, py in points[start + 1:end]:
        t = ((px - ax) * ex + (py - ay) * ey) / length_sq if length_sq else 0.0
        t = min(max(t, 0.0), 1.0)
        if math.hypot(px - ax - t * ex, py - ay - t * ey) > SIMPLIFY_TOLERANCE_PIXELS:
            return False
    return True
