#!/usr/bin/env python3
"""Cuts the jigsaw levels' pictures into their twelve tiles and twelve pieces.

Each picture (tools/jigsaw/pictures/LevelN.svg, 570 x 920) is laid out in 3
columns and 4 rows of 190 x 230; tile and piece n show row n // 3, column
n % 3. A tile is the plain cut, shown when the picture is whole, so the tiles
join without a seam. A piece is the same cut made into a piece on the table,
in one of two styles:

  rounded  the tile's own size with a rounded edge, a light rim and a shadow
           inside its rim (level 23);
  knobs    a jigsaw piece: every edge inside the picture gets a knob on one
           side and the matching socket on the other, so a piece's outline
           shows which neighbours it fits, and the picture's own border is
           straight, so the corners and the edge pieces are easy to find. The
           piece is drawn larger than its tile by MARGIN on each side (room
           for the knobs and the piece's shadow), centred on the same point;
           its body, the part that takes a finger (JigsawPiece in the layout),
           is the tile's size.

The jigsaw puts each piece where its tile is, so a piece and its tile share
their centre. With knobs the tool also writes `ghost`, the whole picture
faded to grey on paper, which the level shows in the empty frame as the
picture to restore.

    tools/jigsaw/cut.py               # writes every jigsaw's sprites into assets/art/Atlas/LevelN/
    tools/jigsaw/cut.py 102 103       # only these levels
    tools/jigsaw/cut.py --check       # exit 1, naming them, when written sprites differ from a cut
"""
import math
import os
import random
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, '..', '..')
COLUMNS, ROWS = 3, 4
TILE_W, TILE_H = 190, 230
MARGIN = 44  # knobs stand up to 37 out of the tile, the shadow falls 5 below them

# level: how its pieces are cut, and for knobbed ones the paper of the ghost.
JIGSAWS = {
    23: {'style': 'rounded'},
    102: {'style': 'knobs', 'paper': '#efe6d0'},
    103: {'style': 'knobs', 'paper': '#f3ede2'},
    104: {'style': 'knobs', 'paper': '#f6eee4'},
    105: {'style': 'knobs', 'paper': '#eef2f2'},
    106: {'style': 'knobs', 'paper': '#e6f0ee'},
}


def picture(level):
    text = open(os.path.join(HERE, 'pictures', f'Level{level}.svg')).read()
    body = re.sub(r'^.*?<svg[^>]*>', '', text, count=1, flags=re.S)
    body = re.sub(r'</svg>\s*$', '', body, flags=re.S)
    # Comments of the source stay there.
    return re.sub(r'<!--.*?-->', '', body, flags=re.S).strip()


def origin(n):
    return (n % COLUMNS) * TILE_W, (n // COLUMNS) * TILE_H


def tile(n, body):
    x, y = origin(n)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{TILE_W}" height="{TILE_H}" '
            f'viewBox="{x} {y} {TILE_W} {TILE_H}">\n' + body + '\n</svg>\n')


def rounded_piece(n, body):
    x, y = origin(n)
    clip = f'piece{n}'
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{TILE_W}" height="{TILE_H}" '
            f'viewBox="{x} {y} {TILE_W} {TILE_H}">\n'
            f'<defs><clipPath id="{clip}"><rect x="{x + 2}" y="{y + 2}" width="{TILE_W - 4}" '
            f'height="{TILE_H - 4}" rx="14"/></clipPath></defs>\n'
            f'<g clip-path="url(#{clip})">\n{body}\n'
            f'<rect x="{x + 2}" y="{y + 2}" width="{TILE_W - 4}" height="{TILE_H - 4}" rx="14" '
            f'fill="none" stroke="#2a1a08" stroke-opacity="0.35" stroke-width="12"/>\n</g>\n'
            f'<rect x="{x + 3}" y="{y + 3}" width="{TILE_W - 6}" height="{TILE_H - 6}" rx="13" '
            f'fill="none" stroke="#fff4d8" stroke-width="4"/>\n</svg>\n')


# --- knobs ---------------------------------------------------------------------------

def knob_edges(level):
    """Every edge inside the picture, once: its knob's side (+1 towards the piece
    right of or below the edge, -1 towards the one left of or above it), where
    along the edge the knob sits (0.5 is the middle) and its size."""
    rng = random.Random(level)
    edges = {}
    for r in range(ROWS):
        for c in range(COLUMNS):
            n = r * COLUMNS + c
            for m in ([n + 1] if c < COLUMNS - 1 else []) + ([n + COLUMNS] if r < ROWS - 1 else []):
                edges[(n, m)] = (rng.choice((1, -1)), rng.uniform(0.42, 0.58), rng.uniform(0.92, 1.08))
    return edges


def knob(p0, p1, side, at, size):
    """The points from p0 (left out) to p1 of an edge with a knob bulging to `side` of
    the line: +1 to the right of the direction of travel as the screen shows it (y
    grows downwards), which is into a piece whose outline runs clockwise. A list of
    segments: ('L', point) or ('C', control, control, point)."""
    (x0, y0), (x1, y1) = p0, p1
    length = math.hypot(x1 - x0, y1 - y0)
    ux, uy = (x1 - x0) / length, (y1 - y0) / length
    nx, ny = -uy * side, ux * side   # the side the knob stands out to

    def pt(u, v):
        return x0 + ux * u + nx * v, y0 + uy * u + ny * v

    c = length * at
    neck, head, d = 12 * size, 24 * size, 34 * size
    # (u, v) along and out of the edge: up the neck, round the head, down the neck;
    # the same seen from either end, so both pieces of an edge draw one line.
    curve = [
        ((c - neck + 2, 0.35 * d), (c - head, 0.45 * d), (c - head, 0.7 * d)),
        ((c - head, 0.95 * d), (c - 0.55 * head, d), (c, d)),
        ((c + 0.55 * head, d), (c + head, 0.95 * d), (c + head, 0.7 * d)),
        ((c + head, 0.45 * d), (c + neck - 2, 0.35 * d), (c + neck, 0)),
    ]
    return ([('L', pt(c - neck, 0))] + [('C', pt(*a), pt(*b), pt(*e)) for a, b, e in curve] +
            [('L', pt(length, 0))])


def fmt(p):
    return ' '.join(('%.2f' % v).rstrip('0').rstrip('.') for v in p)


def sides(n, edges):
    """The piece's outline, clockwise on the screen from its top left corner: that
    corner, then for each side (top, right, bottom, left) the neighbour across it
    (None on the picture's border) and its segments. A shared edge is drawn from
    the same knob by both its pieces."""
    x, y = origin(n)
    corners = [(x, y), (x + TILE_W, y), (x + TILE_W, y + TILE_H), (x, y + TILE_H)]
    r, c = n // COLUMNS, n % COLUMNS
    # The neighbour across each side and whether the side is travelled along the
    # edge's own direction (left to right, top to bottom).
    across = [(n - COLUMNS if r > 0 else None, True), (n + 1 if c < COLUMNS - 1 else None, True),
              (n + COLUMNS if r < ROWS - 1 else None, False), (n - 1 if c > 0 else None, False)]
    out = []
    for i, (other, forward) in enumerate(across):
        p0, p1 = corners[i], corners[(i + 1) % 4]
        if other is None:
            out.append((None, [('L', p1)]))
            continue
        key = (min(n, other), max(n, other))
        side, at, size = edges[key]
        # The edge's knob stands into its second piece when side is +1: a socket in
        # the piece it stands into, a knob on the other.
        socket = (side > 0) == (n == key[1])
        # Drawn backwards, the knob keeps its place along the edge: mirror `at`.
        out.append((other, knob(p0, p1, 1 if socket else -1, at if forward else 1 - at, size)))
    return corners[0], out


def outline(n, edges):
    start, parts = sides(n, edges)
    d = [f'M{fmt(start)}']
    for _, segments in parts:
        for kind, *points in segments:
            d.append(kind + ' '.join(fmt(p) for p in points))
    d.append('Z')
    return ' '.join(d)


def knobbed_piece(n, body, edges):
    x, y = origin(n)
    w, h = TILE_W + 2 * MARGIN, TILE_H + 2 * MARGIN
    shape = outline(n, edges)
    clip = f'piece{n}'
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="{x - MARGIN} {y - MARGIN} {w} {h}">\n'
            f'<defs><clipPath id="{clip}"><path d="{shape}"/></clipPath></defs>\n'
            f'<path d="{shape}" transform="translate(0 5)" fill="#2a1a08" opacity="0.3"/>\n'
            f'<g clip-path="url(#{clip})">\n{body}\n'
            f'<path d="{shape}" fill="none" stroke="#2a1a08" stroke-opacity="0.3" '
            f'stroke-width="10"/>\n</g>\n'
            f'<path d="{shape}" fill="none" stroke="#fff8e6" stroke-opacity="0.9" '
            f'stroke-width="3" stroke-linejoin="round"/>\n</svg>\n')


def ghost(body, paper):
    w, h = COLUMNS * TILE_W, ROWS * TILE_H
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n'
            '<defs><filter id="ghostGrey"><feColorMatrix type="saturate" values="0"/></filter></defs>\n'
            f'<rect width="{w}" height="{h}" fill="{paper}"/>\n'
            f'<g opacity="0.3" filter="url(#ghostGrey)">\n{body}\n</g>\n</svg>\n')


def cuts(level):
    """{file name: contents} of one jigsaw's sprites."""
    settings = JIGSAWS[level]
    body = picture(level)
    out = {}
    edges = knob_edges(level)
    for n in range(COLUMNS * ROWS):
        out[f'tile{n}.svg'] = tile(n, body)
        out[f'piece{n}.svg'] = (rounded_piece(n, body) if settings['style'] == 'rounded'
                                else knobbed_piece(n, body, edges))
    if settings['style'] == 'knobs':
        out['ghost.svg'] = ghost(body, settings['paper'])
    return out


def main():
    args = sys.argv[1:]
    check = '--check' in args
    levels = [int(a) for a in args if a != '--check'] or sorted(JIGSAWS)
    stale = []
    for level in levels:
        folder = os.path.join(ROOT, 'assets', 'art', 'Atlas', f'Level{level}')
        for name, text in cuts(level).items():
            path = os.path.join(folder, name)
            if check:
                if not os.path.exists(path) or open(path).read() != text:
                    stale.append(os.path.relpath(path, ROOT))
            else:
                os.makedirs(folder, exist_ok=True)
                with open(path, 'w') as f:
                    f.write(text)
    if stale:
        print('cut.py: not the cut of their pictures (run tools/jigsaw/cut.py):', file=sys.stderr)
        for path in stale:
            print('  ' + path, file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
