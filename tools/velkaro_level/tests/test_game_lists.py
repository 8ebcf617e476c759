"""The checker's lists of what the game reads, against the game's own code: a
key, body type, class or element added on one side only fails here."""

import os
import re
import unittest

from velkaro_level import document, lint

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))


def source(path):
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        return f.read()


def block(text, start, end, path):
    """The text from start up to the first end after it."""
    at = text.find(start)
    if at < 0:
        raise AssertionError('%s: no "%s" (the game reads its lists elsewhere now: '
                             "point this test there)" % (path, start))
    return text[at:text.index(end, at)]


def quoted(pattern, text):
    return set(re.findall(pattern, text))


class GameListsTest(unittest.TestCase):
    def test_the_checkers_lists_are_the_games(self):
        physics = block(source("Classes/level/SVGParserPhysics.cpp"), "void applyPair(", "\n}\n",
                        "Classes/level/SVGParserPhysics.cpp")
        factory = source("Classes/scene/HelloWorldFactory.cpp")
        classes = block(factory, "kLevelObjectClasses[] = {", "\n};", "HelloWorldFactory.cpp")
        callback = block(factory, "::physicsCallbackWithBody(", "\n}\n", "HelloWorldFactory.cpp")
        refused = block(source("Classes/level/SVGParser.cpp"), "kRefusedElements[] = {", "};",
                        "Classes/level/SVGParser.cpp")
        cases = [
            ("physics keys", lint.PHYSICS_KEYS, quoted(r'key == "(\w+)"', physics)),
            ("body types", lint.BODY_TYPES, quoted(r'value == "(\w+)"', physics)),
            ("level object classes", lint.OBJECT_CLASSES, quoted(r'\{"(\w+)",', classes)),
            ("game_data keys", lint.GAME_DATA_KEYS, quoted(r'key [!=]= "(\w+)"', callback)),
            ("refused elements", document.REFUSED_ELEMENTS, quoted(r'"(\w+)"', refused)),
        ]
        for what, checker, game in cases:
            with self.subTest(what):
                self.assertTrue(game, "found no %s in the game's code" % what)
                self.assertEqual(len(checker), len(set(checker)), "%s listed twice" % what)
                self.assertEqual(set(checker), game, "the checker's (first) and the game's")


if __name__ == "__main__":
    unittest.main()
