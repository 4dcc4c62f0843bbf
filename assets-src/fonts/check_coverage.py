#!/usr/bin/env python3
"""Checks that the embedded font faces can draw every text the app ships.

Every character of the locale files (and of their upper-cased forms: bar
titles are upper-cased), printable ASCII and the Polish letters must be in
each main face or, failing that, in the fallback face. Characters only the
fallback has are listed; a character in neither fails the build.

Reads the TrueType cmap table itself, so it needs nothing but the standard
library.
"""

import argparse
import struct
import sys

POLISH = "ąćęłńóśźżĄĆĘŁŃÓŚŹŻ"
ASCII = "".join(chr(c) for c in range(0x20, 0x7F))
# Line ends and the escape the reader turns into a line break are never drawn.
NOT_DRAWN = {"\r", "\n", "\t"}


def read_cmap(path):
    """The set of code points the font maps to a glyph other than .notdef."""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 12:
        raise ValueError(f"{path}: too short for a font")
    tag = data[:4]
    if tag not in (b"\x00\x01\x00\x00", b"true", b"OTTO"):
        raise ValueError(f"{path}: not a TrueType/OpenType font")
    (num_tables,) = struct.unpack_from(">H", data, 4)
    cmap_offset = None
    for i in range(num_tables):
        name, _, offset, _ = struct.unpack_from(">4sIII", data, 12 + 16 * i)
        if name == b"cmap":
            cmap_offset = offset
    if cmap_offset is None:
        raise ValueError(f"{path}: no cmap table")

    _, num_subtables = struct.unpack_from(">HH", data, cmap_offset)
    points = set()
    for i in range(num_subtables):
        platform, encoding, sub = struct.unpack_from(">HHI", data, cmap_offset + 4 + 8 * i)
        unicode_table = platform == 0 or (platform == 3 and encoding in (1, 10))
        if not unicode_table:
            continue
        base = cmap_offset + sub
        (fmt,) = struct.unpack_from(">H", data, base)
        if fmt == 4:
            points |= _format4(data, base)
        elif fmt == 12:
            points |= _format12(data, base)
    return points


def _format4(data, base):
    seg_x2 = struct.unpack_from(">H", data, base + 6)[0]
    segs = seg_x2 // 2
    ends = base + 14
    starts = ends + seg_x2 + 2
    deltas = starts + seg_x2
    ranges = deltas + seg_x2
    points = set()
    for s in range(segs):
        end = struct.unpack_from(">H", data, ends + 2 * s)[0]
        start = struct.unpack_from(">H", data, starts + 2 * s)[0]
        delta = struct.unpack_from(">h", data, deltas + 2 * s)[0]
        range_at = ranges + 2 * s
        range_offset = struct.unpack_from(">H", data, range_at)[0]
        for c in range(start, end + 1):
            if c == 0xFFFF:
                continue
            if range_offset == 0:
                glyph = (c + delta) & 0xFFFF
            else:
                glyph = struct.unpack_from(">H", data, range_at + range_offset + 2 * (c - start))[0]
                if glyph:
                    glyph = (glyph + delta) & 0xFFFF
            if glyph:
                points.add(c)
    return points


def _format12(data, base):
    (groups,) = struct.unpack_from(">I", data, base + 12)
    points = set()
    for g in range(groups):
        start, end, glyph = struct.unpack_from(">III", data, base + 16 + 12 * g)
        for c in range(start, end + 1):
            if glyph + (c - start):
                points.add(c)
    return points


def needed_characters(locale_paths):
    chars = set(ASCII) | set(POLISH)
    for path in locale_paths:
        with open(path, "rb") as f:
            raw = f.read()
        try:
            text = raw.decode("utf-8")
        except UnicodeDecodeError as e:
            raise ValueError(f"{path}: not UTF-8 ({e})")
        chars |= set(text) | set(text.upper())
    return {ord(c) for c in chars if c not in NOT_DRAWN}


def describe(points):
    return " ".join(f"U+{p:04X} {chr(p)}" for p in sorted(points))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--face", action="append", required=True, help="a main face (repeat)")
    parser.add_argument("--fallback", required=True, help="the fallback face")
    parser.add_argument("--stamp", help="file written when the check passes")
    parser.add_argument("locales", nargs="+", help="locale files whose texts must be drawable")
    args = parser.parse_args()

    try:
        needed = needed_characters(args.locales)
        fallback = read_cmap(args.fallback)
        faces = [(face, read_cmap(face)) for face in args.face]
    except (OSError, ValueError) as e:
        print(f"font coverage: {e}", file=sys.stderr)
        return 1

    failed = False
    report = []
    for face, covered in faces:
        missing = needed - covered
        unsupported = missing - fallback
        if unsupported:
            print(f"font coverage: {face} and the fallback {args.fallback} both lack "
                  f"{describe(unsupported)}", file=sys.stderr)
            failed = True
        if missing - unsupported:
            report.append(f"{face}: from the fallback: {describe(missing - unsupported)}")
    if failed:
        return 1
    for line in report:
        print(f"font coverage: {line}")
    if args.stamp:
        with open(args.stamp, "w", encoding="utf-8") as f:
            f.write(f"{len(needed)} characters checked\n")
            f.writelines(line + "\n" for line in report)
    return 0


if __name__ == "__main__":
    sys.exit(main())
