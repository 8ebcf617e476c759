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


class SimplifiedShortEdgesTest(unittest.TestCase):
    def test_rows_of_edges_under_half_a_pixel_lose_the_points_close_to_a_straight_line(self):
        cases = [
            ("M 0,0 L 100,0 L 100,50 Z", 0),
            ("M 0,0 L 0.3,0 L 0.6,0 L 0.9,0 L 1.2,0", 3),  # one edge stands for four
            ("M 0,0 L 0.3,0.05 L 0.6,0 L 0.9,0.05 L 1.2,0", 3),  # within 0.1 pixels
            ("M 0,0 L 0.3,0.3 L 0.6,0 L 0.9,0.3 L 1.2,0", 0),  # a zigzag stays
            ("M 0,0 L 0.3,0 L 0.6,0 L 10,0 L 10.3,0 L 10.6,0", 2),  # a long edge stays
            ("M 0,0 L 0.45,0 L 0.9,0", 1),
            ("M 0,0 L 0.6,0 L 1.2,0", 0),  # half a pixel is not short
            # An edge stands for at most 16: 34 edges become 3.
            ("M 0,0 " + " ".join("L %g,0" % (0.3 * i) for i in range(1, 35)), 31),
            ("M 0,0 C 0,3 3,3 3,0", 6),  # a 3-pixel arch keeps its shape in 8 edges
            ("M 0,0 C 1,0.01 2,0.01 3,0", 13),  # a 3-pixel curve nearly straight
            ("M 0,0 C 0,1 1,1 1,0", 3),  # after 7 of its points merged
        ]
        for d, simplified in cases:
            with self.subTest(d=d):
                self.assertEqual(reader.short_edges(d)[1], simplified)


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
