#!/usr/bin/env python3
"""Writes a jigsaw level's scripted solution for one seed of the random source.

The jigsaw scatters its pieces at random, so the script's drags depend on the
seed: the level seed (--level-seed), which the random source takes as the
level opens, so the scatter is the same at the launch and in the middle of the
whole order. This reads the level's layout (where the tiles are, how big a piece is
and which part of it takes a finger), asks the game where the pieces lie
after the scatter (its own `dump` lines), then plans: first every piece to a
slot of its own beside the frame (left and right columns, never a piece above
or below its neighbour in the picture, so nothing joins on the way), each one
grabbed at a point of its body that no other piece covers; then piece 0 to
its place in the frame, and every other piece beside it, row by row. The plan
checks that no drop lets two pieces join by accident, and the written script
is played once to see that it solves the level.

    tools/jigsaw/plan_solution.py 102                  # prints the script for seed 102, or the next that works
    tools/jigsaw/plan_solution.py 102 --write          # writes it beside the level's code
    tools/jigsaw/plan_solution.py 23 --seed 23 --binary build/test/src/app/tinkerwit --write
"""
import argparse
import glob
import json
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
COLUMNS, PIECES = 3, 12
RAISE = 150               # a dragged piece rides this far above the finger
SNAP = 50
# The free play area (Level::kReachX, kReachTop, kReachBottom): a let-go piece is kept
# wholly inside it, and a finger outside it would press the HUD.
REACH_X, REACH_TOP, REACH_BOTTOM = 540, 750, -585


def read_layout(level):
    text = open(os.path.join(ROOT, 'assets', 'Prefabs', 'Level', f'UILevel{level}.json')).read()
    return json.loads('\n'.join(l for l in text.split('\n') if not l.lstrip().startswith('//')))


def find_jigsaw(element, path='', at=(0, 0)):
    """(path from the level's root, world position) of the element with the jigsaw."""
    pos = element.get('pos', [0, 0])
    here = (at[0] + pos[0], at[1] + pos[1])
    if any(c.get('type') == 'PuzzleContent' for c in element.get('components', [])):
        return path, here, element
    for child in element.get('children', []):
        found = find_jigsaw(child, f'{path}/{child["name"]}' if path else child['name'], here)
        if found:
            return found
    return None


class Jigsaw:
    def __init__(self, level):
        root = read_layout(level)['root']
        found = None
        for child in root.get('children', []):
            found = found or find_jigsaw(child, child['name'])
        assert found, f'level {level} has no jigsaw in its layout'
        self.path, at, element = found
        grid = next(c for c in element['children'] if c['name'] == 'trsGrid')
        area = next(c for c in element['children'] if c['name'] == 'trsJigsawArea')
        gx, gy = at[0] + grid.get('pos', [0, 0])[0], at[1] + grid.get('pos', [0, 0])[1]
        self.tiles = {n: (gx + t['pos'][0], gy + t['pos'][1]) for n, t in enumerate(grid['children'])}
        self.tile_names = [t['name'] for t in grid['children']]
        self.piece_names = [p['name'] for p in area['children']]
        assert len(self.tiles) == PIECES and len(self.piece_names) == PIECES
        piece = area['children'][0]
        self.size = tuple(piece['size'])
        body = next((c['body'] for c in piece.get('components', []) if c.get('type') == 'JigsawPiece'),
                    self.size)
        self.body = tuple(body)

    def piece_path(self, n):
        return f'{self.path}/trsJigsawArea/{self.piece_names[n]}'

    def tile_path(self, n):
        return f'{self.path}/trsGrid/{self.tile_names[n]}'

    def slots(self):
        """Two columns of six at the screen's sides, each piece wholly within reach."""
        w, h = self.size
        x = REACH_X - w / 2
        top, bottom = REACH_TOP - h / 2, REACH_BOTTOM + h / 2
        ys = [top + (bottom - top) * i / 5 for i in range(6)]
        slots = {n: (-x, ys[i]) for i, n in enumerate([0, 1, 2, 6, 7, 8])}
        slots.update({n: (x, ys[i]) for i, n in enumerate([3, 4, 5, 9, 10, 11])})
        return slots


def neighbours(c):
    out = []
    if c - COLUMNS >= 0:
        out.append(c - COLUMNS)
    if c % COLUMNS > 0:
        out.append(c - 1)
    if c + 1 < PIECES and c % COLUMNS <= 1:
        out.append(c + 1)
    if c + COLUMNS < PIECES:
        out.append(c + COLUMNS)
    return out


def run_game(binary, level, seed, script_lines):
    with tempfile.TemporaryDirectory() as data, tempfile.NamedTemporaryFile('w', suffix='.script') as s:
        s.write('\n'.join(script_lines) + '\n')
        s.flush()
        out = subprocess.run([binary, '--headless', '--data-dir', data, '--gender', '1', '--organic', '0',
                              '--level', str(level), '--level-seed', str(seed), '--server', 'http://127.0.0.1:9/',
                              '--script', s.name],
                             capture_output=True, text=True, env=dict(os.environ, SDL_VIDEODRIVER='dummy',
                                                                      SDL_AUDIODRIVER='dummy'))
        if out.returncode != 0:
            raise RuntimeError(f'the game stopped with {out.returncode}:\n{out.stderr[-2000:]}')
        return out.stdout


def fmt(v):
    return ('%.2f' % v).rstrip('0').rstrip('.')


def plan(jigsaw, pos):
    tiles = jigsaw.tiles
    bw, bh = jigsaw.body

    def matches(c, t):
        off = (tiles[c][0] - tiles[t][0], tiles[c][1] - tiles[t][1])
        return (abs(pos[c][0] - pos[t][0] - off[0]) < SNAP and
                abs(pos[c][1] - pos[t][1] - off[1]) < SNAP)

    def joins():
        return {(c, t) for c in range(PIECES) for t in neighbours(c) if matches(c, t)}

    def on_body(p, centre):
        return abs(p[0] - centre[0]) <= bw / 2 and abs(p[1] - centre[1]) <= bh / 2

    def grab_point(piece):
        """A point of the piece's body that no piece drawn above it covers, nearest its centre."""
        above = order[order.index(piece) + 1:]
        cx, cy = pos[piece]
        dx_max, dy_max = int(bw / 2) - 15, int(bh / 2) - 15
        candidates = [(cx + dx, cy + dy) for dx in range(-dx_max, dx_max + 1, 10)
                      for dy in range(-dy_max, dy_max + 1, 10)]
        candidates.sort(key=lambda p: (p[0] - cx) ** 2 + (p[1] - cy) ** 2)
        for p in candidates:
            if REACH_BOTTOM < p[1] < REACH_TOP and not any(on_body(p, pos[o]) for o in above):
                return p
        return None

    assert not joins(), 'pieces lie joined as scattered: pick another seed'
    order = list(range(PIECES))   # drawing order, the last on top
    moves = []
    joined = set()

    def move(piece, to):
        grab = grab_point(piece)
        assert grab, f'piece {piece} is covered everywhere'
        pos[piece] = to
        order.remove(piece)
        order.append(piece)
        unexpected = {(c, t) for c, t in joins() if not {c, t} <= joined | {piece}}
        assert not unexpected, f'moving piece {piece} joins {unexpected}'
        moves.append((grab, (to[0], to[1] - RAISE)))

    slots = jigsaw.slots()
    left = set(range(PIECES))
    while left:
        piece = next((p for p in sorted(left, key=lambda p: -order.index(p)) if grab_point(p)), None)
        assert piece is not None, 'every piece left is covered'
        move(piece, slots[piece])
        left.remove(piece)
    # The picture: piece 0 in its place, then each piece beside its neighbours.
    for piece in range(PIECES):
        move(piece, tiles[piece])
        joined.add(piece)
    return moves


def scatter(binary, jigsaw, level, seed):
    """Where the game puts the pieces for this seed: {piece: (x, y)}."""
    paths = [jigsaw.piece_path(n) for n in range(PIECES)]
    trace = run_game(binary, level, seed, ['frames 5'] + [f'dump {p}' for p in paths])
    pos = {}
    for line in trace.splitlines():
        m = re.search(r'element (\S+) active=1 x=(\S+) y=(\S+)', line)
        if m and m.group(1) in paths:
            pos[paths.index(m.group(1))] = (float(m.group(2)), float(m.group(3)))
    if len(pos) != PIECES:
        raise RuntimeError('the game did not show all twelve pieces')
    return pos


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('level', type=int)
    parser.add_argument('--seed', type=int, help='the first seed to try (default: the level number)')
    parser.add_argument('--binary', default=os.path.join(ROOT, 'build', 'test', 'src', 'app', 'tinkerwit'))
    parser.add_argument('--write', action='store_true', help="write it beside the level's code")
    args = parser.parse_args()
    level = args.level
    jigsaw = Jigsaw(level)
    # The first seed from the one given (the level's number by default) whose scatter
    # can be planned.
    first = args.seed if args.seed is not None else level
    seeds = range(first, first + 50)
    for seed in seeds:
        try:
            moves = plan(jigsaw, scatter(args.binary, jigsaw, level, seed))
            break
        except AssertionError as failed:
            print(f'plan_solution.py: seed {seed}: {failed}', file=sys.stderr)
    else:
        return 1
    last = PIECES - 1
    lines = [f'# args: --gender 1 --organic 0 --level {level} --level-seed {seed}',
             f'# Generated by tools/jigsaw/plan_solution.py for level seed {seed}: every piece first',
             '# to a slot of its own beside the frame, then into the frame beside its',
             '# neighbours. A piece rides 150 above the finger.',
             'frames 5']
    for n, (grab, drop) in enumerate(moves):
        if n == len(moves) - 1:
            lines.append(f'dump {jigsaw.tile_path(last)}')
        lines.append(f'drag {fmt(grab[0])},{fmt(grab[1])} {fmt(drop[0])},{fmt(drop[1])}')
    lines += ['wait 1.6', f'dump {jigsaw.tile_path(last)}', f'dump {jigsaw.piece_path(last)}', 'wait 1']

    played = run_game(args.binary, level, seed, lines)
    if not re.search(r'^\d+ correct 0 -300 2$', played, re.M):
        raise RuntimeError('the planned script does not solve the level')

    script = '\n'.join(lines) + '\n'
    if args.write:
        code = glob.glob(os.path.join(ROOT, 'src', 'levels', 'catalogue', '*', f'UILevel{level}.cpp'))
        assert len(code) == 1, f'no single UILevel{level}.cpp in the catalogue'
        with open(code[0].replace('.cpp', '.solve.script'), 'w') as f:
            f.write(script)
    else:
        sys.stdout.write(script)
    return 0


if __name__ == '__main__':
    sys.exit(main())
