#!/usr/bin/env python3
"""Cuts level 23's painting into the jigsaw's twelve tiles and twelve pieces.

The painting (tools/level23/painting.svg, 570 x 920) is laid out in 3 columns
and 4 rows of 190 x 230; tile and piece n show row n // 3, column n % 3.
A tile is the plain cut, shown when the picture is whole, so the tiles join
without a seam; a piece is the same cut with a rounded edge, a light rim and
a shadow inside its rim, so loose pieces read as pieces on the table. Both
are drawn at the same size: the jigsaw puts each piece where its tile is.

    tools/level23/cut_painting.py            # writes assets/art/Atlas/Level23/tile*.svg, piece*.svg
"""
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, 'painting.svg')
OUT = os.path.join(HERE, '..', '..', 'assets', 'art', 'Atlas', 'Level23')
COLUMNS, ROWS = 3, 4
TILE_W, TILE_H = 190, 230


def painting():
    text = open(SOURCE).read()
    body = re.sub(r'^.*?<svg[^>]*>', '', text, count=1, flags=re.S)
    body = re.sub(r'</svg>\s*$', '', body, flags=re.S)
    # Comments of the source stay there.
    return re.sub(r'<!--.*?-->', '', body, flags=re.S).strip()


def cut(n, body, piece):
    x, y = (n % COLUMNS) * TILE_W, (n // COLUMNS) * TILE_H
    head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{TILE_W}" height="{TILE_H}" '
            f'viewBox="{x} {y} {TILE_W} {TILE_H}">\n')
    if not piece:
        return head + body + '\n</svg>\n'
    clip = f'piece{n}'
    return (head +
            f'<defs><clipPath id="{clip}"><rect x="{x + 2}" y="{y + 2}" width="{TILE_W - 4}" '
            f'height="{TILE_H - 4}" rx="14"/></clipPath></defs>\n'
            f'<g clip-path="url(#{clip})">\n{body}\n'
            f'<rect x="{x + 2}" y="{y + 2}" width="{TILE_W - 4}" height="{TILE_H - 4}" rx="14" '
            f'fill="none" stroke="#2a1a08" stroke-opacity="0.35" stroke-width="12"/>\n</g>\n'
            f'<rect x="{x + 3}" y="{y + 3}" width="{TILE_W - 6}" height="{TILE_H - 6}" rx="13" '
            f'fill="none" stroke="#fff4d8" stroke-width="4"/>\n</svg>\n')


def main():
    body = painting()
    os.makedirs(OUT, exist_ok=True)
    for n in range(COLUMNS * ROWS):
        for kind, piece in (('tile', False), ('piece', True)):
            with open(os.path.join(OUT, f'{kind}{n}.svg'), 'w') as f:
                f.write(cut(n, body, piece))


if __name__ == '__main__':
    main()
