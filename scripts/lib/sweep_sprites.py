#!/usr/bin/env python3
"""The sprites of scripts/bench --sweep: sweep_sprites.py SOURCE BACKDROP FOLDER [--shipped FILE]... WIDTHxHEIGHT...

For each size, makes FOLDER/WIDTHxHEIGHT/ holding the backdrop (a copy of BACKDROP, as blu.bmp) and a
sprite of that size as figlo2.bmp: the program reads such a folder with --pictures and shows the sprite as
its normal one; bench/limit reads it from there as its current folder. Where a --shipped picture has the
size, it is copied as it is, being the reference; else the sprite is SOURCE scaled by its nearest pixel.
Nearest pixels keep every colour of the source, so the key colour's pixels stay exactly the key colour at
every size; a blend of neighbours would ring the sprite with colours near the key. The pictures must be
uncompressed 24-bit BMPs, as the shipped ones are.

Prints a line per size: WIDTHxHEIGHT, a tab, and where its sprite came from ("figlo3.bmp", or
"figlo.bmp scaled"). Exit status 1 for a picture it cannot read or write, 2 for a bad command line."""

import re
import shutil
import struct
import sys
from pathlib import Path

HEADER = struct.Struct("<2sIHHI")          # file header: "BM", size, two reserved, pixels' offset
INFO = struct.Struct("<IiiHHIIiiII")       # BITMAPINFOHEADER
USAGE = "usage: sweep_sprites.py SOURCE BACKDROP FOLDER [--shipped FILE]... WIDTHxHEIGHT..."


class BadPicture(Exception):
    pass


def read_bmp(path):
    """The picture's width, height and rows of (blue, green, red) bytes, top row first."""
    data = Path(path).read_bytes()
    if len(data) < HEADER.size + INFO.size:
        raise BadPicture(f"{path}: too short for a BMP")
    magic, _size, _r1, _r2, offset = HEADER.unpack_from(data, 0)
    (_info, width, height, _planes, bits, compression, *_rest) = INFO.unpack_from(data, HEADER.size)
    if magic != b"BM" or bits != 24 or compression != 0 or width <= 0 or height == 0:
        raise BadPicture(f"{path}: not an uncompressed 24-bit BMP")
    stride = (width * 3 + 3) // 4 * 4
    rows = abs(height)
    if offset + stride * rows > len(data):
        raise BadPicture(f"{path}: its pixels are cut short")
    picture = [data[offset + y * stride: offset + y * stride + width * 3] for y in range(rows)]
    if height > 0:  # stored bottom row first
        picture.reverse()
    return width, rows, picture


def scaled(width, height, rows, to_width, to_height):
    """The rows scaled to the new size, each pixel the source's nearest one."""
    columns = [x * width // to_width for x in range(to_width)]
    out = []
    for y in range(to_height):
        row = rows[y * height // to_height]
        out.append(b"".join(row[3 * c: 3 * c + 3] for c in columns))
    return out


def bmp_bytes(width, height, rows):
    """An uncompressed 24-bit BMP of the rows, bottom row first as BMP readers expect by default."""
    stride = (width * 3 + 3) // 4 * 4
    padding = b"\0" * (stride - width * 3)
    pixels = b"".join(row + padding for row in reversed(rows))
    offset = HEADER.size + INFO.size
    return (HEADER.pack(b"BM", offset + len(pixels), 0, 0, offset)
            + INFO.pack(INFO.size, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0) + pixels)


def size_of(text):
    match = re.fullmatch(r"([1-9][0-9]{0,4})x([1-9][0-9]{0,4})", text)
    if not match:
        raise ValueError(f"not a size WIDTHxHEIGHT (1 to 99999 each): {text}")
    return int(match[1]), int(match[2])


def parsed(arguments):
    """SOURCE, BACKDROP, FOLDER, the shipped pictures and the sizes; ValueError for a bad command line."""
    if len(arguments) < 4:
        raise ValueError(USAGE)
    source, backdrop, folder, rest = arguments[0], arguments[1], Path(arguments[2]), arguments[3:]
    shipped, sizes = [], []
    while rest:
        if rest[0] == "--shipped":
            if len(rest) < 2:
                raise ValueError("--shipped needs a picture")
            shipped.append(rest[1])
            rest = rest[2:]
        else:
            sizes.append(size_of(rest[0]))
            rest = rest[1:]
    if not sizes:
        raise ValueError(USAGE)
    return source, backdrop, folder, shipped, sizes


def main(arguments):
    try:
        source, backdrop, folder, shipped, sizes = parsed(arguments)
    except ValueError as error:
        print(f"sweep_sprites: {error}", file=sys.stderr)
        return 2
    try:
        width, height, rows = read_bmp(source)
        by_size = {}
        for picture in shipped:
            shipped_width, shipped_height, _rows = read_bmp(picture)
            by_size.setdefault((shipped_width, shipped_height), picture)
        for to_width, to_height in sizes:
            place = folder / f"{to_width}x{to_height}"
            place.mkdir(parents=True, exist_ok=True)
            shutil.copyfile(backdrop, place / "blu.bmp")
            reference = by_size.get((to_width, to_height))
            if reference:
                shutil.copyfile(reference, place / "figlo2.bmp")
                origin = Path(reference).name
            else:
                (place / "figlo2.bmp").write_bytes(bmp_bytes(to_width, to_height,
                                                             scaled(width, height, rows, to_width, to_height)))
                origin = f"{Path(source).name} scaled"
            print(f"{to_width}x{to_height}\t{origin}")
    except (BadPicture, OSError) as error:
        print(f"sweep_sprites: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
