"""tools/check-includes on a small tree that breaks each rule once, beside includes that keep them."""
import os
import shutil
import subprocess
import tempfile
import unittest

HERE = os.path.dirname(os.path.realpath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
CHECK = os.path.join(SOURCE, "tools", "check-includes")
FIXTURE = os.path.join(SOURCE, "tests", "fixtures", "includes")

# Every problem the fixture holds, and nothing else: the tree's allowed includes
# (engine layers down and within one, a file placed in a layer by its own row,
# SDL and GL in engine/platform, the platform's tests by name and by folder, an
# allowed folder, a shared header, a same-folder include, the allowlisted file,
# a program under tools/) must not show up. tests/gles/ is named after no
# backend of the tree, so it is no platform test.
EXPECTED = [
    "Classes/extra/Thing.cpp:1: includes Classes/level/Ground.h: "
    "Classes/extra has no row in the rules of docs/ARCHITECTURE.md",
    "Classes/level/Draw.cpp:1: includes EGL/egl.h: only engine/platform/ talks to SDL and GL",
    "Classes/level/Ground.cpp:2: includes Classes/scene/Game.h: "
    "Classes/level may not include Classes/scene (docs/ARCHITECTURE.md)",
    "desktop/main.cpp:1: includes SDL2/SDL.h: only engine/platform/ talks to SDL and GL",
    "engine/extra/Thing.cpp:1: includes engine/base/Log.h: "
    "engine/extra/Thing.cpp lies in no layer of docs/ARCHITECTURE.md",
    "engine/platform/sdl/Input.cpp:2: includes engine/scene/Node.h: "
    "engine/scene is a layer above engine/platform (docs/ARCHITECTURE.md)",
    "engine/scene/Layer.cpp:1: includes engine/runtime/Director.h: "
    "engine/runtime is a layer above engine/scene (docs/ARCHITECTURE.md)",
    "engine/scene/Node.cpp:2: includes Classes/scene/Game.h: engine/ knows nothing of the game",
    "engine/scene/Window.cpp:1: includes SDL.h: only engine/platform/ talks to SDL and GL",
    "tests/gles/GlesTest.cpp:1: includes GLES2/gl2.h: only engine/platform/ talks to SDL and GL",
    "tests/unit/game/GameTest.cpp:1: includes SDL.h: only engine/platform/ talks to SDL and GL",
    "tools/include-allowlist.txt:3: Classes/level/Gone.cpp -> Classes/scene/Game.h "
    "no longer happens: remove the line",
]


def run(root):
    result = subprocess.run([CHECK, root], capture_output=True, text=True)
    return result.returncode, result.stdout.splitlines() + result.stderr.splitlines()


class CheckIncludesTest(unittest.TestCase):
    def test_reports_each_broken_rule_and_the_stale_allowlist_line(self):
        code, lines = run(FIXTURE)
        self.assertEqual(code, 1)
        self.assertCountEqual(lines, EXPECTED)

    def test_tree_without_problems_passes_and_a_page_without_rules_fails(self):
        with tempfile.TemporaryDirectory() as tmp:
            root = os.path.join(tmp, "tree")
            shutil.copytree(FIXTURE, root)
            for line in EXPECTED:
                path = line.split(":", 1)[0]
                if not path.startswith("tools/"):
                    os.remove(os.path.join(root, path))
            with open(os.path.join(root, "tools", "include-allowlist.txt"), "w") as f:
                f.write("Classes/level/Known.cpp -> Classes/scene/Game.h\n")
            self.assertEqual(run(root), (0, []))

            with open(os.path.join(root, "docs", "ARCHITECTURE.md"), "w") as f:
                f.write("# No rules here\n")
            code, lines = run(root)
            self.assertEqual(code, 1)
            self.assertIn("needs a '| folder | may include |' table", lines[0])


if __name__ == "__main__":
    unittest.main()
