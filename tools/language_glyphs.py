#!/usr/bin/python3
"""Lists the characters of the language table, or checks that a font has them.

  language_glyphs.py [--table TABLE.tsv]
      Prints every distinct character of the table's eight text columns as one
      line of UTF-8 text, for `pyftsubset --text-file=`. Besides each text as
      stored, its composed form (NFC) is listed too, since the game composes
      letters with their accents before it draws them.

  language_glyphs.py [--table TABLE.tsv] --check FONT [--font-number N]
      Exits 1 when FONT (.otf, .ttf, or one face of a .ttc) lacks a character
      that a text of the table draws, with one line per missing character that
      names the row id, the column and the character. Exits 0 when every
      character is there.

Exit status 2: the table or the font cannot be read (the message names the line).
The table defaults to assets/config/languages.tsv of this source tree.
"""
import argparse
import os
import sys
import unicodedata

HEADER = ["LanguageID", "CN", "TW", "EN", "VN_TEST", "RU_TEST", "ES_TEST", "KR_TEST", "ID"]
DEFAULT_TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets",
                             "config", "languages.tsv")


class TableError(Exception):
    pass


def unescape(cell, line_no, column):
    out = []
    i = 0
    while i < len(cell):
        ch = cell[i]
        if ch != "\\":
            out.append(ch)
            i += 1
            continue
        if i + 1 == len(cell):
            raise TableError(f"line {line_no}: {column}: a cell ends in a lone backslash")
        nxt = cell[i + 1]
        if nxt not in "tn\\":
            raise TableError(f"line {line_no}: {column}: unknown escape \\{nxt}")
        out.append({"t": "\t", "n": "\n", "\\": "\\"}[nxt])
        i += 2
    return "".join(out)


def read_table(path):
    """Returns [(row id, column name, text)] for every text cell of the table."""
    try:
        with open(path, "rb") as f:
            raw = f.read()
    except OSError as e:
        raise TableError(f"cannot read {path}: {e.strerror}")
    if raw.startswith(b"\xef\xbb\xbf"):
        raw = raw[3:]
    texts = []
    for line_no, line in enumerate(raw.split(b"\n"), start=1):
        if line.endswith(b"\r"):
            line = line[:-1]
        try:
            line = line.decode("utf-8")
        except UnicodeDecodeError:
            raise TableError(f"{path}: line {line_no}: not UTF-8 text")
        if line_no == 1:
            if line.split("\t") != HEADER:
                raise TableError(f"{path}: line 1: the header is not the nine column names")
            continue
        if not line:
            continue
        cells = line.split("\t")
        if len(cells) != len(HEADER):
            raise TableError(f"{path}: line {line_no}: {len(cells)} cells instead of {len(HEADER)}")
        row_id = cells[0]
        for column, cell in zip(HEADER[1:], cells[1:]):
            try:
                texts.append((row_id, column, unescape(cell, line_no, column)))
            except TableError as e:
                raise TableError(f"{path}: {e}")
    return texts


def drawn(ch):
    """Whether the text renderer needs a glyph for ch (not a control or line break)."""
    return unicodedata.category(ch) not in ("Cc", "Zl", "Zp") and ch not in "\u200b\ufeff"


def table_characters(texts):
    chars = set()
    for _, _, text in texts:
        chars.update(text)
        chars.update(unicodedata.normalize("NFC", text))
    return sorted(c for c in chars if drawn(c))


def font_cmap(path, font_number):
    from fontTools.ttLib import TTFont  # imported here so listing needs no fontTools

    try:
        font = TTFont(path, fontNumber=font_number, lazy=True)
        cmap = font.getBestCmap()
    except Exception as e:  # fontTools reports bad files with many exception types
        raise TableError(f"cannot read font {path}: {e}")
    if cmap is None:
        raise TableError(f"font {path} has no Unicode character map")
    return set(cmap)


def check(texts, cmap, font_path):
    """Prints one line per character a text draws that the font lacks; returns the count."""
    missing = 0
    for row_id, column, text in texts:
        reported = set()
        for ch in unicodedata.normalize("NFC", text):
            if not drawn(ch) or ord(ch) in cmap or ch in reported:
                continue
            reported.add(ch)
            missing += 1
            print(f"id {row_id} column {column}: character '{ch}' (U+{ord(ch):04X}) "
                  f"is missing from {font_path}", file=sys.stderr)
    return missing


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--table", default=DEFAULT_TABLE, help="the language table file")
    parser.add_argument("--check", metavar="FONT", help="check that FONT has every character")
    parser.add_argument("--font-number", type=int, default=0,
                        help="face of a font collection (.ttc) to check")
    args = parser.parse_args(argv)
    try:
        texts = read_table(args.table)
        if not args.check:
            sys.stdout.write("".join(table_characters(texts)) + "\n")
            return 0
        cmap = font_cmap(args.check, args.font_number)
    except TableError as e:
        print(f"language_glyphs: {e}", file=sys.stderr)
        return 2
    missing = check(texts, cmap, args.check)
    if missing:
        print(f"language_glyphs: {missing} character(s) missing from {args.check}",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
