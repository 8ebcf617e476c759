import unittest

from velkaro_level import reader


class PathDataTest(unittest.TestCase):
    def test_the_readers_quirks_are_flagged(self):
        cases = [
            ("M 0,0 L 100,0 L 100,50 Z", None),
            ("M 0,0 L 10,0 20,0", None),
            ("M 0,0 C 0,10 10,10 10,0 z M 5,5 L 6,6", None),
            ("M 0,0 10,10 L 20,20", "M command"),  # the second pair is another move
            ("M 0, 0 L 10,0", "spaced"),
            ("M 0,0 L .5,1", "spaced"),
            ("M0,0 L 1,1", "spaced"),
            ("M 0,0 L 1", "L command"),
            ("L 1,1", "start with M"),
            ("m 0,0 l 10,0", "l m"),
            ("M 0,0 H 10 A 5,5 0 0 1 20,0", "A H"),
        ]
        for d, expected in cases:
            with self.subTest(d=d):
                problem = reader.path_data_problem(d)
                if expected is None:
                    self.assertIsNone(problem)
                else:
                    self.assertIn(expected, problem)


class MergedShortEdgesTest(unittest.TestCase):
    def test_points_closer_than_the_slop_are_counted_as_the_game_merges_them(self):
        cases = [
            ("M 0,0 L 100,0 L 100,50 Z", 0),
            ("M 0,0 C 0,10 10,10 10,0", 0),  # the curve's first sample is its start
            ("M 0,0 L 10,0 L 10,0 L 20,0", 1),
            ("M 0,0 L 0.15,0 L 0.3,0 L 0.45,0 L 0.6,0", 2),
            ("M 0,0 L 10,0 L 10.1,0", 1),
            ("M 0,0 L 10,0 L 10,10 L 0,0.1 Z", 1),
            ("M 5,5 L 5.1,5 Z 7,7 L 20,5", 2),
            ("M 0,0 C 0,1 1,1 1,0", 7),
            ("M 0,0 L", 0),
        ]
        for d, merged in cases:
            with self.subTest(d=d):
                self.assertEqual(reader.merged_short_edges(d), merged)


class TransformTest(unittest.TestCase):
    def test_only_a_leading_translate_or_full_matrix_is_honoured(self):
        cases = [
            ("", True),
            ("translate(10,20)", True),
            ("translate(10)", True),
            ("matrix(1,0,0,1,5,6)", True),
            ("translate(10 20)", False),
            ("matrix(1 0 0 1 5 6)", False),
            ("rotate(12)", False),
            ("translate(10,20) scale(2)", False),
            ("scale(1)", True),
        ]
        for text, honoured in cases:
            with self.subTest(transform=text):
                self.assertEqual(reader.honoured(text), honoured)


if __name__ == "__main__":
    unittest.main()
