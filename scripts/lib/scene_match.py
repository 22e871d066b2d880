#!/usr/bin/python3
# Reads screenshots against the scene the program draws: the ground, and the sprite composed over it once.
#
# Usage:
#   scene_match.py same A B [--tolerance T]       exits 0 when A and B are equal pixel for pixel within T
#   scene_match.py count PICTURE COLOUR           prints how many pixels have exactly COLOUR, as rgb(R,G,B)
#   scene_match.py colours SHOT --area X,Y,W,H    prints how many different colours that area holds
#   scene_match.py ground SHOT --client X,Y,W,H --ground GROUND [--tolerance T]
#       exits 0 when the client area at X,Y shows exactly the ground's top-left W x H part
#   scene_match.py frame SHOT --client X,Y,W,H --ground GROUND --sprite SPRITE [--key COLOUR]
#                        [--cut L,T,R,B]... [--client-out FILE] [--tolerance T]
#       prints "X Y", the sprite's place in the client area, and exits 0 when the area is exactly the ground
#       with the sprite drawn at one place, whole or with the columns and rows of a cut taken off its left,
#       top, right and bottom, and nothing else: no trail, no half-drawn sprite. With --key the sprite is
#       drawn transparent, its pixels of that colour leaving the ground. --client-out keeps the client area.
# T is how far each colour channel of two pixels may differ: "N%" of full scale, or a number of steps out of
# 65535 (ImageMagick's -fuzz); 0 by default. Exits 1 where the answer is no, 2 where the question cannot be
# asked (usage, a picture that cannot be read).
#
# Each picture is read once: PPM directly, anything else through ImageMagick's convert. Pixels are held as
# three 16-bit big-endian samples, ImageMagick's own precision, so that 8-bit pictures and screenshots of
# deeper screens compare as compare(1) compares them; the rest is the standard library.
import argparse
import re
import subprocess
import sys
import traceback
from array import array
from fractions import Fraction
from operator import sub

PIXEL = 6  # bytes: red, green, blue, 16 bits each
FULL_SCALE = 65535


class Picture:
    def __init__(self, width, height, data):
        self.width = width
        self.height = height
        self.data = data

    def row(self, y, left=0, right=None):
        start = (y * self.width + left) * PIXEL
        return self.data[start : start + ((self.width if right is None else right) - left) * PIXEL]

    def crop(self, x, y, width, height):
        """The part of the rectangle that lies on the picture, as ImageMagick's -crop gives it."""
        left, top = max(x, 0), max(y, 0)
        width, height = max(min(x + width, self.width) - left, 0), max(min(y + height, self.height) - top, 0)
        return Picture(width, height, b"".join(self.row(top + j, left, left + width) for j in range(height)))

    def rows(self):
        return (self.row(y) for y in range(self.height))


# The header of a binary PPM: width, height and the largest sample, each after white space or comments.
PPM_HEADER = re.compile(rb"P6(?:\s|#[^\n]*\n)+(\d+)(?:\s|#[^\n]*\n)+(\d+)(?:\s|#[^\n]*\n)+(\d+)\s")


def ppm_pixels(data):
    """A binary PPM's picture, or None for anything else or a largest sample other than 255 and 65535."""
    header = PPM_HEADER.match(data)
    if header is None:
        return None
    width, height, maximum = (int(field) for field in header.groups())
    samples = data[header.end() :]
    if maximum == FULL_SCALE:
        return Picture(width, height, samples[: width * height * PIXEL])
    if maximum != 255:
        return None
    samples = samples[: width * height * 3]
    wide = bytearray(2 * len(samples))
    wide[0::2] = samples  # v * 257: ImageMagick's scale from 8 bits to 16
    wide[1::2] = samples
    return Picture(width, height, bytes(wide))


def read_picture(path):
    with open(path, "rb") as file:
        picture = ppm_pixels(file.read())
    if picture is None:
        converted = subprocess.run(["convert", path, "-depth", "16", "ppm:-"], capture_output=True, check=False)
        if converted.returncode != 0:
            raise ValueError(f"convert cannot read {path}: {converted.stderr.decode(errors='replace').strip()}")
        picture = ppm_pixels(converted.stdout)
    if picture is None or len(picture.data) != picture.width * picture.height * PIXEL:
        raise ValueError(f"{path} is no whole picture")
    return picture


def write_ppm(path, picture):
    with open(path, "wb") as file:
        file.write(b"P6\n%d %d\n%d\n" % (picture.width, picture.height, FULL_SCALE))
        file.write(picture.data)


def colour_pixel(text):
    """rgb(R,G,B) with 8-bit channels, as one pixel's bytes."""
    channels = re.fullmatch(r"rgb\((\d+),(\d+),(\d+)\)", text)
    if channels is None or not all(int(c) <= 255 for c in channels.groups()):
        raise argparse.ArgumentTypeError(f"{text!r} is no colour of the form rgb(R,G,B)")
    return b"".join((int(c) * 257).to_bytes(2, "big") for c in channels.groups())


def tolerance_steps(text):
    """The most that two samples may differ by, as compare's -fuzz allows it: N% of full scale, or N."""
    try:
        value = Fraction(text[:-1]) * FULL_SCALE / 100 if text.endswith("%") else Fraction(text)
    except ValueError:
        value = -1
    if value < 0:
        raise argparse.ArgumentTypeError(f"{text!r} is no tolerance")
    return int(value)


def numbers(*names):
    """An argument of whole numbers separated by commas, one for each name."""

    def parse(text):
        try:
            values = tuple(int(part) for part in text.split(","))
        except ValueError:
            values = ()
        if len(values) != len(names):
            raise argparse.ArgumentTypeError(f"{text!r} is not {','.join(names)}")
        return values

    return parse


def samples_alike(a, b, steps):
    """Two runs of pixel bytes are alike: of equal length, every sample within steps of the other's."""
    if a == b:
        return True
    if steps == 0 or len(a) != len(b):
        return False
    first, second = array("H", a), array("H", b)
    if sys.byteorder == "little":
        first.byteswap()
        second.byteswap()
    return max(map(abs, map(sub, first, second))) <= steps


def pictures_alike(a, b, steps):
    return (a.width, a.height) == (b.width, b.height) and all(
        samples_alike(ra, rb, steps) for ra, rb in zip(a.rows(), b.rows())
    )


def difference_box(a, b):
    """(left, top, right, bottom) around every pixel where two pictures of one size differ at all; None if none."""
    left = top = right = bottom = None
    stride = a.width * PIXEL
    for y, (ra, rb) in enumerate(zip(a.rows(), b.rows())):
        if ra == rb:
            continue
        bits = int.from_bytes(ra, "big") ^ int.from_bytes(rb, "big")
        first = stride - 1 - (bits.bit_length() - 1) // 8
        last = stride - 1 - ((bits & -bits).bit_length() - 1) // 8
        left = first // PIXEL if left is None else min(left, first // PIXEL)
        right = last // PIXEL + 1 if right is None else max(right, last // PIXEL + 1)
        top = y if top is None else top
        bottom = y + 1
    return None if top is None else (left, top, right, bottom)


class Sprite:
    """A sprite as it is drawn: its pixels, and per row the runs of columns it draws (all of them when opaque,
    those not of the key colour when transparent)."""

    def __init__(self, picture, key):
        self.picture = picture
        self.width = picture.width
        self.height = picture.height
        self.runs = [self._drawn_runs(picture.row(y), key) for y in range(picture.height)]

    def _drawn_runs(self, row, key):
        if key is None:
            return [(0, self.width)]
        runs, start = [], None
        for x in range(self.width):
            drawn = row[x * PIXEL : (x + 1) * PIXEL] != key
            if drawn and start is None:
                start = x
            elif not drawn and start is not None:
                runs.append((start, x))
                start = None
        if start is not None:
            runs.append((start, self.width))
        return runs

    def first_drawn(self, width, height):
        """(column, row): the first column and the first row with a drawn pixel in the top-left width x height
        part; None where that part draws nothing."""
        columns = [start for runs in self.runs[:height] for start, _ in runs if start < width]
        rows = [y for y, runs in enumerate(self.runs[:height]) if any(start < width for start, _ in runs)]
        return (min(columns), rows[0]) if columns else None

    def composed_row(self, ground_row, y, width, part):
        """The sprite's row y, its first width columns, drawn over ground_row (as many pixels), with only the
        part left by a cut (the columns and rows taken off its left, top, right and bottom) drawn."""
        off_left, off_top, off_right, off_bottom = part
        if y < off_top or y >= self.height - off_bottom:
            return ground_row
        sprite_row = self.picture.row(y)
        pieces, done = [], 0
        for start, end in self.runs[y]:
            start, end = max(start, off_left), min(end, width, self.width - off_right)
            if start >= end:
                continue
            pieces += [ground_row[done * PIXEL : start * PIXEL], sprite_row[start * PIXEL : end * PIXEL]]
            done = end
        pieces.append(ground_row[done * PIXEL :])
        return b"".join(pieces)


def composed_at(client, ground, sprite, x, y, part, steps):
    """Inside the sprite's rectangle at x, y the client shows the ground with that part of the sprite drawn."""
    width = min(sprite.width, client.width - x)
    for row in range(min(sprite.height, client.height - y)):
        expected = sprite.composed_row(ground.row(y + row, x, x + width), row, width, part)
        if not samples_alike(client.row(y + row, x, x + width), expected, steps):
            return False
    return True


def sprite_place(client, ground, sprite, cuts, steps):
    """(x, y) where the client is the ground with the sprite composed there, whole or cut; None elsewhere."""
    changed = difference_box(client, ground)
    # A window that shows the ground alone (a resize has just drawn the backdrop) shows no sprite.
    if changed is None:
        return None
    left, top, right, bottom = changed
    # Where the client differs from the ground, the sprite's drawn part begins; its first drawn column and row
    # lead from there to its place. The sprite can stand out over the right and bottom edges (it bounces on the
    # window's outer size); then its visible part begins elsewhere, at the first drawn column and row of the
    # part that the place found so far leaves visible: a few rounds settle it.
    x = y = -1
    width, height = sprite.width, sprite.height
    for _ in range(4):
        last = (x, y)
        offset = sprite.first_drawn(width, height)
        if offset is None:
            return None
        x, y = left - offset[0], top - offset[1]
        width, height = min(client.width - x, sprite.width), min(client.height - y, sprite.height)
        if width <= 0 or height <= 0:
            return None
        if (x, y) == last:
            break
    # The neighbours allow for drawn pixels that equal the ground. Outside the sprite's rectangle nothing may
    # differ from the ground, so inside it is all there is to compare.
    for dy in (0, -1, 1):
        for dx in (0, -1, 1):
            place_x, place_y = x + dx, y + dy
            if place_x < 0 or place_y < 0:
                continue
            inside = left >= place_x and top >= place_y
            if not (inside and right <= place_x + sprite.width and bottom <= place_y + sprite.height):
                continue
            for part in [(0, 0, 0, 0), *cuts]:
                if composed_at(client, ground, sprite, place_x, place_y, part, steps):
                    return place_x, place_y
    return None


def client_and_ground(args):
    """The client area of the screenshot, smaller where it does not lie wholly on the screen, and the ground."""
    x, y, width, height = args.client
    return read_picture(args.shot).crop(x, y, width, height), read_picture(args.ground).crop(0, 0, width, height)


def run_same(args):
    return pictures_alike(read_picture(args.a), read_picture(args.b), args.tolerance)


def run_count(args):
    # Per byte of a pixel, a mask of the pixels whose byte there is the colour's; a pixel is the colour where
    # all six masks hold. The masks' bytes are 0 or 1, so the bits of their conjunction count the pixels.
    data = read_picture(args.picture).data
    matches = -1
    for at, wanted in enumerate(args.colour):
        mask = data[at::PIXEL].translate(bytes(int(value == wanted) for value in range(256)))
        matches &= int.from_bytes(mask, "big")
    print(matches.bit_count())
    return True


def run_colours(args):
    x, y, width, height = args.area
    picture = read_picture(args.shot).crop(x, y, width, height)
    print(len({row[i : i + PIXEL] for row in picture.rows() for i in range(0, len(row), PIXEL)}))
    return True


def run_ground(args):
    client, ground = client_and_ground(args)
    return pictures_alike(client, ground, args.tolerance)


def run_frame(args):
    client, ground = client_and_ground(args)
    if args.client_out:
        write_ppm(args.client_out, client)
    if (client.width, client.height) != (ground.width, ground.height):
        return False
    place = sprite_place(client, ground, Sprite(read_picture(args.sprite), args.key), args.cut, args.tolerance)
    if place is None:
        return False
    print(*place)
    return True


def parser():
    main = argparse.ArgumentParser(prog="scene_match.py", description="Reads screenshots against the scene.")
    commands = main.add_subparsers(dest="command", required=True)
    area = numbers("X", "Y", "WIDTH", "HEIGHT")

    same = commands.add_parser("same")
    same.set_defaults(run=run_same)
    same.add_argument("a")
    same.add_argument("b")
    same.add_argument("--tolerance", type=tolerance_steps, default=0)

    count = commands.add_parser("count")
    count.set_defaults(run=run_count)
    count.add_argument("picture")
    count.add_argument("colour", type=colour_pixel)

    colours = commands.add_parser("colours")
    colours.set_defaults(run=run_colours)
    colours.add_argument("shot")
    colours.add_argument("--area", type=area, required=True)

    ground, frame = commands.add_parser("ground"), commands.add_parser("frame")
    ground.set_defaults(run=run_ground)
    frame.set_defaults(run=run_frame)
    for scene in ground, frame:
        scene.add_argument("shot")
        scene.add_argument("--client", type=area, required=True)
        scene.add_argument("--ground", required=True)
        scene.add_argument("--tolerance", type=tolerance_steps, default=0)
    frame.add_argument("--sprite", required=True)
    frame.add_argument("--key", type=colour_pixel)
    frame.add_argument("--cut", type=numbers("LEFT", "TOP", "RIGHT", "BOTTOM"), action="append", default=[])
    frame.add_argument("--client-out")
    return main


def main():
    args = parser().parse_args()
    try:
        return 0 if args.run(args) else 1
    except (OSError, ValueError) as failure:
        print(f"scene_match.py: {failure}", file=sys.stderr)
        return 2


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Exception:  # a fault of this script's own: never mistaken for a picture that does not match
        traceback.print_exc()
        sys.exit(2)
