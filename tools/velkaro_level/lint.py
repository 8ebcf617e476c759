"""Everything in a drawing that the game would ignore, refuse or read
otherwise than drawn, element by element."""

import svgelements

from . import reader
from .document import MAX_GROUP_DEPTH, REFUSED_ELEMENTS, sodipodi, walk

PHYSICS_KEYS = ("isSensor", "fixedRotation", "restitution", "density", "friction", "type")
BODY_TYPES = ("static", "kinematic", "dynamic")
OBJECT_CLASSES = ("Heromain", "circle", "Truck", "rectangle", "Ground", "Fruit")
# The keys of a "game_data" attribute's first pair.
GAME_DATA_KEYS = ("object", "objectparams")

# A circle is drawn round enough when its two radii differ by less than this
# many pixels.
ROUND_TOLERANCE = 0.5


def is_arc(element):
    return element.get(sodipodi("type")) == "arc"


def container_problem(node, transform):
    """Why the reader would not apply a container's transform to the shapes
    inside as drawn, or None."""
    if not transform or not node.holds_shapes:
        return None
    if node.name != "g":
        return 'transform "%s" on <%s> is not applied by the game' % (transform, node.name)
    if node.depth > MAX_GROUP_DEPTH:
        return 'transform "%s" is not applied: the game nests groups only %d deep' % (
            transform, MAX_GROUP_DEPTH)
    if not reader.honoured(transform):
        return 'transform "%s" is not applied by the game' % transform
    if not reader.is_rigid(reader.drawn_transform(transform)):
        return 'the scale, skew or mirroring of transform "%s" is dropped by the game' % transform
    return None


def shape_problems(node, transform):
    """Why the reader would not make a shape of a physics layer as drawn."""
    element = node.element
    if node.name in REFUSED_ELEMENTS:
        return ["<%s> is refused by the game" % node.name]
    problems = []
    if transform and not reader.honoured(transform):
        problems.append('transform "%s" is not applied by the game' % transform)
    elif transform:
        m = reader.drawn_transform(transform)
        kept = reader.is_similarity(m) if is_arc(element) else reader.is_rigid(m)
        if not kept:
            problems.append(
                'the scale, skew or mirroring of transform "%s" is dropped by the game' % transform)
    if node.name == "path" and not is_arc(element):
        problem = reader.path_data_problem(element.get("d", ""))
        if problem:
            problems.append("path data " + problem)
        merged, simplified = short_edges(node)
        if merged:
            problems.append("%d edges shorter than %g pixels merge into the next point (simplify "
                            "the path to keep its shape in your hands)" % (
                                merged, reader.SLOP_PIXELS))
        if simplified:
            problems.append("%d edges shorter than %g pixels are simplified away, the outline "
                            "kept within %g pixels (simplify the path to keep its shape in your "
                            "hands)" % (simplified, reader.SHORT_EDGE_PIXELS,
                                        reader.SIMPLIFY_TOLERANCE_PIXELS))
    return problems


def short_edges(node):
    """The short edges the game merges and simplifies away in a path, as the
    normaliser would write it: absolute data with every transform applied; the
    game keeps lengths under the rotations and moves that stay."""
    from .normalize import path_data, transformed  # normalize builds on this module
    try:
        path = transformed(svgelements.Path(node.element.get("d", "")), drawn_total(node))
    except (ValueError, IndexError):
        return 0, 0
    return reader.short_edges(path_data(path))


def drawn_total(node):
    """The element's transform and its containers', as drawn."""
    m = reader.drawn_transform(node.element.get("transform"))
    for up in node.ancestors():
        m = m * reader.drawn_transform(up.element.get("transform"))
    return m


def radii(node):
    """The drawn radii of a circle, an ellipse or an Inkscape arc, or None."""
    e = node.element
    if node.name == "circle":
        rx = ry = e.get("r", "0")
    elif node.name == "ellipse":
        rx, ry = e.get("rx", "0"), e.get("ry", "0")
    elif node.name == "path" and is_arc(e):
        rx, ry = e.get(sodipodi("rx"), "0"), e.get(sodipodi("ry"), "0")
    else:
        return None
    shape = svgelements.Ellipse(cx=0, cy=0, rx=float(rx), ry=float(ry)) * drawn_total(node)
    return shape.implicit_rx, shape.implicit_ry


def attribute_problems(node):
    """"physics" and "game_data" where the game does not read them, or with
    keys and classes it does not know."""
    element = node.element
    problems = []
    reads_attributes = node.is_body or (node.in_physics and node.name in REFUSED_ELEMENTS)
    for name in ("physics", "game_data"):
        if element.get(name) is None or reads_attributes:
            continue
        if node.name == "g":
            problems.append('"%s" on a group does not reach the shapes inside it' % name)
        elif not node.in_physics:
            problems.append('"%s" is ignored outside physics layers' % name)
        else:
            problems.append('"%s" is ignored on <%s>' % (name, node.name))
    if not reads_attributes:
        return problems
    for pair in filter(None, element.get("physics", "").split(",")):
        key, _, value = pair.partition("=")
        if key not in PHYSICS_KEYS:
            problems.append('physics key "%s" is not read by the game' % key)
        elif key == "type" and value not in BODY_TYPES:
            problems.append('physics type "%s" is not one of %s' % (value, ", ".join(BODY_TYPES)))
    game_data = element.get("game_data", "")
    if game_data:
        key, _, value = game_data.split(",")[0].partition("=")
        if key == "object" and value not in OBJECT_CLASSES:
            problems.append('game_data class "%s" is unknown (known: %s)' % (
                value, ", ".join(OBJECT_CLASSES)))
        elif key not in GAME_DATA_KEYS:
            problems.append('game_data key "%s" is not read: the first pair must be object=CLASS'
                            % key)
    return problems


def node_problems(node):
    transform = node.element.get("transform", "")
    problems = []
    if node.name == "g" and node.depth == MAX_GROUP_DEPTH + 1:
        problems.append("group nested deeper than the game's %d levels" % MAX_GROUP_DEPTH)
    if node.children:
        problem = container_problem(node, transform)
        if problem:
            problems.append(problem)
    if node.is_shape:
        problems += shape_problems(node, transform)
        r = radii(node)
        if r and abs(r[0] - r[1]) >= ROUND_TOLERANCE:
            problems.append("is not round (radii %.1f and %.1f): the game makes one circle "
                            "of their mean radius" % r)
    return problems + attribute_problems(node)


def issues(root):
    """(element id, message) for every problem, in document order."""
    for node in walk(root):
        for message in node_problems(node):
            yield node.ident, message
