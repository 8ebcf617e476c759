import contextlib
import io
import os
import tempfile
import unittest

from velkaro_level import cli
from velkaro_level.document import MAX_FILE_SIZE

HEAD = ('<svg xmlns="http://www.w3.org/2000/svg" '
        'xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape" height="480">'
        '<g inkscape:label="physics"><rect id="box" width="10" height="10"/></g>')


class CheckTest(unittest.TestCase):
    def check(self, content):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "level.svg")
            with open(path, "w") as f:
                f.write(content)
            out = io.StringIO()
            with contextlib.redirect_stdout(out):
                status = cli.main(["--check", path])
        return status, out.getvalue()

    def test_limits_of_the_game_are_reported(self):
        padding = "<!--%s-->" % ("x" * MAX_FILE_SIZE)
        cases = [
            ("within the limits", HEAD + "</svg>", None),
            ("over the file size limit", HEAD + padding + "</svg>", "over the game's limit of 8 MiB"),
            ("points the game merges", HEAD.replace("</g>", '<path id="p" d="M 0,0 L 10,0 '
                                                    'L 10.1,0 L 20,0"/></g>') + "</svg>",
             "1 edges shorter than 0.2 pixels merge into the next point"),
            ("edges the game simplifies", HEAD.replace("</g>", '<path id="p" d="M 0,0 L 0.3,0 '
                                                       'L 0.6,0 L 40,0"/></g>') + "</svg>",
             "1 edges shorter than 0.5 pixels are simplified away, the outline kept within "
             "0.1 pixels"),
        ]
        for name, content, finding in cases:
            with self.subTest(name):
                status, out = self.check(content)
                if finding is None:
                    self.assertEqual((status, out), (0, ""))
                else:
                    self.assertEqual(status, 1)
                    self.assertIn(finding, out)


if __name__ == "__main__":
    unittest.main()
