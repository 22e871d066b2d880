#!/usr/bin/env python3
"""The bytes of memory a frame of the bouncing sprite reads and writes: frame_bytes.py WIDTH HEIGHT keyed|opaque

The sprite moves one pixel in both directions per frame, so a frame is the box around its old and new
place, (WIDTH + 1) x (HEIGHT + 1) pixels of 4 bytes. Counted, the same for framolux and bench/limit:
- the program: the backdrop under the box read (a keyed sprite shows it through its key; an opaque one
  hides it, so only the strips beside the sprite are read), the sprite read, the box written into the
  shared memory;
- the X server: the box read from the shared memory and written into its framebuffer.
Reads and writes count alike. A frame whose sprite lies partly out of view moves less; these are the bytes
of a frame wholly in view. Prints "box_pixels N program_bytes P server_bytes S bytes T".

A frame rate's share of the memory's copy rate (fraction_of_copy_rate) sets these bytes against copy_rate's
bytes copied per second, each of which is read once and written once."""

import sys

PIXEL_BYTES = 4


def frame_bytes(width, height, opaque):
    """The box's pixels and the bytes the program and the server move for one frame, and their sum."""
    if width < 1 or height < 1:
        raise ValueError(f"a sprite has at least one pixel each way: {width}x{height}")
    box = (width + 1) * (height + 1)
    sprite = width * height
    backdrop_read = box - sprite if opaque else box
    program = PIXEL_BYTES * (backdrop_read + sprite + box)
    server = PIXEL_BYTES * (box + box)
    return {"box_pixels": box, "program_bytes": program, "server_bytes": server, "bytes": program + server}


def fraction_of_copy_rate(bytes_per_frame, fps, copied_per_second):
    """The frames' reads and writes per second over the copy's (twice the bytes it copies)."""
    return bytes_per_frame * fps / (2 * copied_per_second)


def main(arguments):
    if len(arguments) != 3 or arguments[2] not in ("keyed", "opaque") or not all(a.isdigit() for a in arguments[:2]):
        print("usage: frame_bytes.py WIDTH HEIGHT keyed|opaque", file=sys.stderr)
        return 2
    try:
        counts = frame_bytes(int(arguments[0]), int(arguments[1]), arguments[2] == "opaque")
    except ValueError as error:
        print(f"frame_bytes: {error}", file=sys.stderr)
        return 2
    print(" ".join(f"{name} {value}" for name, value in counts.items()))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
