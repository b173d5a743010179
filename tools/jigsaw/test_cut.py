#!/usr/bin/env python3
"""The jigsaw cut: knobs meet their sockets, the border is straight, every knob
fits in the piece's picture, and the sprites in the tree are the cut of their
pictures. Run by the test suite (tools.jigsaw_cut)."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cut  # noqa: E402

KNOBBED = [level for level, settings in sorted(cut.JIGSAWS.items()) if settings['style'] == 'knobs']


def points(segments, start):
    """Every point of a side, its start included, in the order drawn."""
    out = [start]
    for _, *pts in segments:
        out.extend(pts)
    return out


def side_points(n, edges):
    """{neighbour or None: [points]} for each side of piece n."""
    start, parts = cut.sides(n, edges)
    out = {}
    for i, (other, segments) in enumerate(parts):
        out[other if other is not None else f'border{i}'] = points(segments, start)
        start = segments[-1][-1]
    return out


class KnobbedCut(unittest.TestCase):
    def test_every_knob_meets_its_neighbours_socket(self):
        for level in KNOBBED:
            edges = cut.knob_edges(level)
            for (a, b) in edges:
                with self.subTest(level=level, edge=(a, b)):
                    mine, theirs = side_points(a, edges)[b], side_points(b, edges)[a]
                    self.assertGreater(len(mine), 2, 'an inner edge has a knob')
                    self.assertEqual(len(mine), len(theirs))
                    for p, q in zip(mine, reversed(theirs)):
                        self.assertAlmostEqual(p[0], q[0], places=6)
                        self.assertAlmostEqual(p[1], q[1], places=6)

    def test_the_knob_of_an_edge_is_on_one_piece_and_the_socket_on_the_other(self):
        for level in KNOBBED:
            edges = cut.knob_edges(level)
            for (a, b) in edges:
                with self.subTest(level=level, edge=(a, b)):
                    out_a = self.outside(a, side_points(a, edges)[b])
                    out_b = self.outside(b, side_points(b, edges)[a])
                    self.assertNotEqual(out_a, out_b, 'exactly one of the two has the knob')

    def test_the_border_is_straight_and_every_knob_fits_the_drawn_piece(self):
        for level in KNOBBED:
            edges = cut.knob_edges(level)
            for n in range(cut.COLUMNS * cut.ROWS):
                with self.subTest(level=level, piece=n):
                    x, y = cut.origin(n)
                    for key, pts in side_points(n, edges).items():
                        if isinstance(key, str):
                            self.assertEqual(len(pts), 2, 'a border side is one straight line')
                        for px, py in pts:
                            # Room left for the piece's shadow, 5 below it.
                            self.assertGreaterEqual(px, x - cut.MARGIN + 5)
                            self.assertLessEqual(px, x + cut.TILE_W + cut.MARGIN - 5)
                            self.assertGreaterEqual(py, y - cut.MARGIN + 5)
                            self.assertLessEqual(py, y + cut.TILE_H + cut.MARGIN - 5)

    def outside(self, n, pts):
        """Whether the side's knob stands out of piece n's tile."""
        x, y = cut.origin(n)
        return any(px < x - 1 or px > x + cut.TILE_W + 1 or py < y - 1 or py > y + cut.TILE_H + 1
                   for px, py in pts)


class WrittenSprites(unittest.TestCase):
    def test_the_sprites_in_the_tree_are_the_cut_of_their_pictures(self):
        for level in sorted(cut.JIGSAWS):
            folder = os.path.join(cut.ROOT, 'assets', 'art', 'Atlas', f'Level{level}')
            for name, text in cut.cuts(level).items():
                with self.subTest(sprite=f'Level{level}/{name}'):
                    path = os.path.join(folder, name)
                    self.assertTrue(os.path.exists(path), 'run tools/jigsaw/cut.py')
                    with open(path) as f:
                        self.assertTrue(f.read() == text, 'not the cut of its picture: run tools/jigsaw/cut.py')


if __name__ == '__main__':
    unittest.main()
