"""normalize-level IN.svg OUT.svg | normalize-level --check FILE.svg"""

import os
import sys

from .document import MAX_FILE_SIZE, LevelError, load, save
from .lint import issues
from .normalize import normalize

USAGE = """usage: normalize-level IN.svg OUT.svg
       normalize-level --check FILE.svg
Rewrites an Inkscape drawing into the SVG the game's level reader takes, or
lists, with element ids, what the game would ignore or refuse in a drawing."""


def main(argv):
    if len(argv) == 2 and argv[0] == "--check":
        return _check(argv[1])
    if len(argv) == 2 and not any(a.startswith("-") for a in argv):
        return _normalize(*argv)
    if argv in (["--help"], ["-h"]):
        print(USAGE)
        return 0
    print(USAGE, file=sys.stderr)
    return 2


def _fail(path, reason):
    print("normalize-level: %s: %s" % (path, reason), file=sys.stderr)
    return 1


def _check(path):
    try:
        found = list(issues(load(path)))
    except LevelError as e:
        return _fail(path, e)
    size = os.path.getsize(path)
    if size > MAX_FILE_SIZE:
        found.insert(0, ("(file)", "is %d bytes, over the game's limit of %d MiB: the game "
                         "refuses it" % (size, MAX_FILE_SIZE >> 20)))
    for ident, message in found:
        print("%s: %s: %s" % (path, ident, message))
    return 1 if found else 0


def _normalize(source, target):
    try:
        root = load(source)
        normalize(root)
        save(root, target)
    except LevelError as e:
        return _fail(source, e)
    except OSError as e:
        return _fail(target, "cannot be written: %s" % (e.strerror or e))
    return 0
