#!/usr/bin/env python3
"""The sweep's sprite maker on small pictures made here: the scaled sprite keeps the key colour exact and
every pixel the source's nearest, at the size asked, whichever way up the source is stored; a shipped
picture of the size is copied as it is; bad pictures and sizes are refused, naming them."""

import struct
import subprocess
import sys
import tempfile
from pathlib import Path

MAKER = Path(__file__).resolve().parents[2] / "scripts" / "lib" / "sweep_sprites.py"
KEY = (255, 0, 0)  # blue, as (blue, green, red)
FAILURES = []


def check(condition, message):
    if not condition:
        FAILURES.append(message)


def bmp(pixels, top_down=False, bits=24):
    """A BMP of rows of (blue, green, red) pixels, top row first; bottom row first in the file unless top_down."""
    width, height = len(pixels[0]), len(pixels)
    stride = (width * bits // 8 + 3) // 4 * 4
    rows = pixels if top_down else list(reversed(pixels))
    data = b"".join(b"".join(bytes(p) + (b"\0" if bits == 32 else b"") for p in row).ljust(stride, b"\0")
                    for row in rows)
    return (struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
            + struct.pack("<IiiHHIIiiII", 40, width, -height if top_down else height, 1, bits, 0, len(data), 0, 0, 0, 0)
            + data)


def pixels_of(path):
    """Width, height and top-first rows of an uncompressed 24-bit BMP stored bottom row first."""
    data = path.read_bytes()
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _planes, bits = struct.unpack_from("<iiHH", data, 18)
    assert bits == 24 and height > 0, f"{path}: {bits} bits, height {height}"
    stride = (width * 3 + 3) // 4 * 4
    rows = [[tuple(data[offset + y * stride + 3 * x: offset + y * stride + 3 * x + 3]) for x in range(width)]
            for y in range(height)]
    return width, height, rows[::-1]


def run(*arguments):
    return subprocess.run([sys.executable, str(MAKER), *map(str, arguments)], capture_output=True, text=True)


# A 5x3 source: a key-coloured left column, and a colour of its own for every other pixel, so that the
# nearest pixel of each scaled one is told by its colour.
SOURCE = [[KEY if x == 0 else (10 * x, 20 * y, 7) for x in range(5)] for y in range(3)]


def nearest(width, height, x, y):
    return SOURCE[y * 3 // height][x * 5 // width]


with tempfile.TemporaryDirectory() as scratch:
    scratch = Path(scratch)
    backdrop = scratch / "backdrop.bmp"
    backdrop.write_bytes(bmp([[(1, 2, 3)] * 2] * 2))
    shipped = scratch / "shipped.bmp"
    shipped.write_bytes(bmp([[(9, 9, 9)] * 4] * 3))

    # name, how the source is stored, sizes: up, down, odd widths (row padding), one pixel
    for name, top_down in (("bottom-up source", False), ("top-down source", True)):
        source = scratch / f"{name}.bmp"
        source.write_bytes(bmp(SOURCE, top_down=top_down))
        out = scratch / name
        sizes = [(10, 6), (2, 1), (7, 5), (1, 1), (13, 3)]
        made = run(source, backdrop, out, "--shipped", shipped, *(f"{w}x{h}" for w, h in sizes))
        check(made.returncode == 0, f"{name}: exit code {made.returncode}: {made.stderr}")
        check(made.stdout.splitlines() == [f"{w}x{h}\t{source.name} scaled" for w, h in sizes],
              f"{name}: printed {made.stdout!r}")
        for w, h in sizes:
            folder = out / f"{w}x{h}"
            check((folder / "blu.bmp").read_bytes() == backdrop.read_bytes(), f"{name} {w}x{h}: blu.bmp is not the backdrop")
            width, height, rows = pixels_of(folder / "figlo2.bmp")
            check((width, height) == (w, h), f"{name} {w}x{h}: the sprite is {width}x{height}")
            wrong = [(x, y, rows[y][x]) for y in range(h) for x in range(w) if rows[y][x] != nearest(w, h, x, y)]
            check(not wrong, f"{name} {w}x{h}: pixels that are not the nearest source pixel: {wrong[:3]}")
            keyed = sum(row.count(KEY) for row in rows)
            check(keyed == h * sum(1 for x in range(w) if x * 5 // w == 0),
                  f"{name} {w}x{h}: {keyed} pixels of the exact key colour")

    # A shipped picture of the size asked is the sprite, byte for byte.
    made = run(scratch / "bottom-up source.bmp", backdrop, scratch / "shipped-out", "--shipped", shipped, "4x3", "5x3")
    check(made.stdout.splitlines() == ["4x3\tshipped.bmp", "5x3\tbottom-up source.bmp scaled"], f"shipped: printed {made.stdout!r}")
    check((scratch / "shipped-out/4x3/figlo2.bmp").read_bytes() == shipped.read_bytes(), "shipped: 4x3 is not the shipped picture")

    # Refused: exit code 1 for a picture, 2 for a command line, the message naming what is wrong.
    (scratch / "text.bmp").write_bytes(b"BM not a picture at all, but long enough to hold the headers.....")
    (scratch / "32-bit.bmp").write_bytes(bmp(SOURCE, bits=32))
    (scratch / "cut.bmp").write_bytes(bmp(SOURCE)[:-8])
    good = scratch / "bottom-up source.bmp"
    for name, arguments, code, named in (
        ("not a BMP", [scratch / "text.bmp", backdrop, scratch / "r", "4x3"], 1, "text.bmp"),
        ("32-bit BMP", [scratch / "32-bit.bmp", backdrop, scratch / "r", "4x3"], 1, "32-bit.bmp"),
        ("cut short", [scratch / "cut.bmp", backdrop, scratch / "r", "4x3"], 1, "cut.bmp"),
        ("bad shipped", [good, backdrop, scratch / "r", "--shipped", scratch / "cut.bmp", "4x3"], 1, "cut.bmp"),
        ("no source", [scratch / "absent.bmp", backdrop, scratch / "r", "4x3"], 1, "absent.bmp"),
        ("zero width", [good, backdrop, scratch / "r", "0x3"], 2, "0x3"),
        ("no height", [good, backdrop, scratch / "r", "16x"], 2, "16x"),
        ("other digits", [good, backdrop, scratch / "r", "\uff11\uff16x12"], 2, "x12"),
        ("no size", [good, backdrop, scratch / "r"], 2, "usage"),
        ("--shipped last", [good, backdrop, scratch / "r", "4x3", "--shipped"], 2, "--shipped"),
    ):
        refused = run(*arguments)
        check(refused.returncode == code, f"{name}: exit code {refused.returncode}, not {code}")
        check(named in refused.stderr, f"{name}: the message does not name {named}: {refused.stderr!r}")
    check(not (scratch / "r").exists() or not any((scratch / "r").rglob("figlo2.bmp")), "a refused run made a sprite")

for failure in FAILURES:
    print(f"FAIL: {failure}", file=sys.stderr)
if FAILURES:
    sys.exit(1)
print("ok: nearest pixels and the exact key at every size, either way up, shipped pictures copied, bad input refused")
