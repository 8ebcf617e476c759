"""Rewrites a drawing into what the game's level reader takes: absolute
M, L, C, Z path data, no transform the reader would ignore or shrink, and
arc paths for circles and ellipses. Everything else is left as it is."""

import math

import svgelements

from . import reader
from .document import LevelError, sodipodi, walk
from .lint import container_problem, is_arc, shape_problems


def normalize(root):
    _rewrite(walk(root)[0], svgelements.Matrix())


def _rewrite(node, pushed):
    """pushed: the transforms taken off the containers above, still to be
    applied to this element."""
    element = node.element
    own = element.get("transform", "")
    transform = own if reader.is_identity(pushed) else _matrix_text(
        reader.drawn_transform(own) * pushed)
    if node.children and container_problem(node, transform):
        element.attrib.pop("transform", None)
        for child in node.children:
            _rewrite(child, reader.drawn_transform(transform))
        return
    if node.is_shape and shape_problems(node, transform):
        try:
            _bake(node, reader.drawn_transform(transform))
        except (ValueError, IndexError) as e:
            raise LevelError("the geometry of %s cannot be read" % node.ident) from e
        return
    if transform != own:
        _set_transform(element, transform)
    for child in node.children:
        _rewrite(child, svgelements.Matrix())


def _bake(node, m):
    e = node.element
    number = lambda name: float(e.get(name, "0"))
    if node.name == "rect":
        _write_rect(node, m)
    elif node.name == "path" and is_arc(e):
        _write_arc(node, number(sodipodi("cx")), number(sodipodi("cy")), number(sodipodi("rx")),
                   number(sodipodi("ry")), transformed(svgelements.Path(e.get("d", "")), m), m)
    elif node.name == "path":
        _write_path(node, transformed(svgelements.Path(e.get("d", "")), m))
    elif node.name in ("circle", "ellipse"):
        cx, cy = number("cx"), number("cy")
        if node.name == "circle":
            rx = ry = number("r")
        else:
            rx, ry = number("rx"), number("ry")
        outline = transformed(svgelements.Path(svgelements.Ellipse(cx=cx, cy=cy, rx=rx, ry=ry)), m)
        _become_path(node, ("cx", "cy", "r", "rx", "ry"))
        _write_arc(node, cx, cy, rx, ry, outline, m)
    else:
        shape = {
            "polygon": lambda: svgelements.Polygon(points=e.get("points", "")),
            "polyline": lambda: svgelements.Polyline(points=e.get("points", "")),
            "line": lambda: svgelements.SimpleLine(x1=number("x1"), y1=number("y1"),
                                                   x2=number("x2"), y2=number("y2")),
        }[node.name]()
        _become_path(node, ("points", "x1", "y1", "x2", "y2"))
        _write_path(node, transformed(svgelements.Path(shape), m))


def transformed(path, m):
    path = path * m
    path.reify()  # the segments themselves, not just the path's transform
    return path


def _become_path(node, dropped):
    e = node.element
    e.tag = e.tag[:-len(node.name)] + "path"
    for name in dropped:
        e.attrib.pop(name, None)


def _write_path(node, path):
    e = node.element
    e.set("d", path_data(path))
    e.attrib.pop("transform", None)
    e.attrib.pop(sodipodi("nodetypes"), None)  # counts the nodes of the old data


def _write_rect(node, m):
    """A rect under m as a rect again: m's scale goes into its size, its
    rotation into a matrix the reader applies, so Ground still sees a box."""
    e = node.element
    x, y = float(e.get("x", "0")), float(e.get("y", "0"))
    w, h = float(e.get("width", "0")), float(e.get("height", "0"))
    sx, sy = math.hypot(m.a, m.b), math.hypot(m.c, m.d)
    if abs(m.a * m.c + m.b * m.d) > 1e-9 * max(sx * sy, 1e-12):
        # Skewed: the outline is no longer a rectangle, only a path can hold it.
        corners = [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]
        _become_path(node, ("x", "y", "width", "height", "rx", "ry"))
        _write_path(node, transformed(svgelements.Path(svgelements.Polygon(corners)), m))
        return
    angle = math.atan2(m.b, m.a)
    mirrored = m.a * m.d - m.b * m.c < 0
    corner = svgelements.Point(x, y + h if mirrored else y) * m
    cos, sin = math.cos(angle), math.sin(angle)
    rotated = not math.isclose(angle, 0, abs_tol=1e-9)
    if rotated:
        corner = svgelements.Point(cos * corner.x + sin * corner.y, -sin * corner.x + cos * corner.y)
    e.set("x", _number(corner.x))
    e.set("y", _number(corner.y))
    e.set("width", _number(w * sx))
    e.set("height", _number(h * sy))
    _set_transform(e, _matrix_text(svgelements.Matrix(cos, sin, -sin, cos, 0, 0))
                   if rotated else "")


def _write_arc(node, cx, cy, rx, ry, outline, m):
    """An Inkscape arc: the reader reads its sodipodi attributes, Inkscape
    draws its path data. A rotation stays as a matrix the reader applies."""
    e = node.element
    ellipse = svgelements.Ellipse(cx=cx, cy=cy, rx=rx, ry=ry) * m
    centre = ellipse.implicit_center
    angle = float(ellipse.rotation)
    transform = ""
    if not math.isclose(math.sin(angle), 0, abs_tol=1e-9) or math.cos(angle) < 0:
        rotation = svgelements.Matrix(math.cos(angle), math.sin(angle), -math.sin(angle),
                                      math.cos(angle), 0, 0)
        back = ~rotation
        centre = centre * back
        outline = transformed(outline, back)
        transform = _matrix_text(rotation)
    e.set(sodipodi("type"), "arc")
    e.set(sodipodi("cx"), _number(centre.x))
    e.set(sodipodi("cy"), _number(centre.y))
    e.set(sodipodi("rx"), _number(ellipse.implicit_rx))
    e.set(sodipodi("ry"), _number(ellipse.implicit_ry))
    _write_path(node, outline)
    _set_transform(e, transform)


def _set_transform(element, transform):
    if transform and not reader.is_identity(reader.drawn_transform(transform)):
        element.set("transform", transform)
    else:
        element.attrib.pop("transform", None)


def _number(v, places=4):
    text = ("%.*f" % (places, v)).rstrip("0").rstrip(".")
    return "0" if text in ("", "-0") else text


def _point(p):
    return "%s,%s" % (_number(p.x), _number(p.y))


def _matrix_text(m):
    return "matrix(%s)" % ",".join(
        [_number(v, 8) for v in (m.a, m.b, m.c, m.d)] + [_number(v) for v in (m.e, m.f)])


def path_data(path):
    out = []
    for s in path:
        if isinstance(s, svgelements.Move):
            out.append("M " + _point(s.end))
        elif isinstance(s, svgelements.Close):
            out.append("Z")
        elif isinstance(s, svgelements.Line):
            out.append("L " + _point(s.end))
        elif isinstance(s, svgelements.CubicBezier):
            out.append(_cubic(s.control1, s.control2, s.end))
        elif isinstance(s, svgelements.QuadraticBezier):
            # The same curve as a cubic: each control point two thirds of the way to the quadratic's.
            out.append(_cubic(s.start + (s.control - s.start) * (2 / 3),
                              s.end + (s.control - s.end) * (2 / 3), s.end))
        elif isinstance(s, svgelements.Arc):
            out.extend(_cubic(c.control1, c.control2, c.end) for c in s.as_cubic_curves())
    return " ".join(out)


def _cubic(c1, c2, end):
    return "C %s %s %s" % (_point(c1), _point(c2), _point(end))
