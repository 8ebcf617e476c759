"""Loading and saving level drawings, and walking them the way the game's
reader does."""

import io
import os
import tempfile
import xml.etree.ElementTree as ET

SVG_NS = "http://www.w3.org/2000/svg"
INKSCAPE_NS = "http://www.inkscape.org/namespaces/inkscape"
SODIPODI_NS = "http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd"

LABEL = "{%s}label" % INKSCAPE_NS


def sodipodi(name):
    return "{%s}%s" % (SODIPODI_NS, name)


# The largest level file the game reads.
MAX_FILE_SIZE = 8 << 20

# The reader's transform stack has 32 entries, the first being the identity.
MAX_GROUP_DEPTH = 31

BODY_ELEMENTS = ("path", "rect")
REFUSED_ELEMENTS = ("circle", "ellipse", "line", "polyline", "polygon")


class LevelError(Exception):
    """A drawing that cannot be read or is not SVG."""


def local_name(tag):
    return tag.rsplit("}", 1)[-1]


def is_element(node):
    return isinstance(node.tag, str)


def load(path):
    """The drawing's element tree, with its namespace prefixes registered so
    that it is written back with the names the reader looks for."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as e:
        raise LevelError("cannot be read: %s" % (e.strerror or e)) from e
    try:
        # The reader knows elements and attributes by these names, whatever
        # prefixes the file declares.
        prefixes = [ns for _, ns in ET.iterparse(io.BytesIO(data), events=("start-ns",))]
        prefixes += [("", SVG_NS), ("inkscape", INKSCAPE_NS), ("sodipodi", SODIPODI_NS)]
        for prefix, uri in prefixes:
            _register(prefix, uri)
        parser = ET.XMLParser(target=ET.TreeBuilder(insert_comments=True, insert_pis=True))
        root = ET.fromstring(data, parser=parser)
    except ET.ParseError as e:
        raise LevelError("is not well-formed XML (%s)" % e) from e
    if local_name(root.tag) != "svg":
        raise LevelError("is not an SVG drawing (its root element is <%s>)" % local_name(root.tag))
    return root


def _register(prefix, uri):
    try:
        ET.register_namespace(prefix, uri)
    except ValueError:
        pass  # a generated prefix such as ns0: ElementTree picks its own


def save(root, path):
    """Writes the drawing to path through a temporary file in the same folder,
    so that path either keeps its old content or gets the whole new one."""
    folder = os.path.dirname(os.path.abspath(path))
    fd, temp = tempfile.mkstemp(prefix=".normalize-", suffix=".svg", dir=folder)
    try:
        with os.fdopen(fd, "wb") as f:
            ET.ElementTree(root).write(f, encoding="UTF-8", xml_declaration=True)
            f.write(b"\n")
        umask = os.umask(0)
        os.umask(umask)
        os.chmod(temp, 0o666 & ~umask)
        os.replace(temp, path)
    except BaseException:
        os.unlink(temp)
        raise


class Node:
    """One element as the reader meets it."""

    def __init__(self, element, parent, in_physics, depth):
        self.element = element
        self.parent = parent
        self.name = local_name(element.tag)
        self.in_physics = in_physics  # the reader's layer flag at the element's start
        self.depth = depth  # enclosing groups, the element itself included when it is one
        self.children = []
        self.holds_shapes = False  # a shape the reader reads or refuses lies inside

    @property
    def ident(self):
        return self.element.get("id") or "(no id) <%s>" % self.name

    @property
    def is_shape(self):
        return self.in_physics and self.name in BODY_ELEMENTS + REFUSED_ELEMENTS

    @property
    def is_body(self):
        return self.in_physics and self.name in BODY_ELEMENTS

    def ancestors(self):
        node = self.parent
        while node is not None:
            yield node
            node = node.parent


def walk(root):
    """The elements of the drawing in document order, as Nodes. The layer flag
    follows the reader: a labelled group sets it from its label, and it is not
    restored when the group ends."""
    nodes = []
    in_physics = False

    def visit(element, parent, depth):
        nonlocal in_physics
        name = local_name(element.tag)
        if name == "g":
            depth += 1
            label = element.get(LABEL)
            if label:
                in_physics = label.startswith("physics")
        node = Node(element, parent, in_physics, depth)
        nodes.append(node)
        if parent is not None:
            parent.children.append(node)
        for child in element:
            if is_element(child):
                visit(child, node, depth)
        if node.is_shape:
            for up in node.ancestors():
                up.holds_shapes = True

    visit(root, None, 0)
    return nodes
