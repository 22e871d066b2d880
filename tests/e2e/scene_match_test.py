#!/usr/bin/python3
# scripts/lib/scene_match.py on small made-up scenes, each showing one thing the end-to-end tests rely on it
# to see: the sprite's place, a trail, a half-drawn sprite, the key colour shown or hidden, tolerance, counts.
#
# Usage: scene_match_test.py SPRITE_MOTION (the helper that tells the parts of the sprite's old place)
import os
import subprocess
import sys
import tempfile
import unittest
from collections import namedtuple

HERE = os.path.dirname(os.path.abspath(__file__))
SCENE_MATCH = os.path.join(HERE, "..", "..", "scripts", "lib", "scene_match.py")
KEY = (0, 0, 255)
SCREEN_W, SCREEN_H = 30, 28
CLIENT_X, CLIENT_Y, CLIENT_W, CLIENT_H = 3, 5, 24, 20
SPRITE_W, SPRITE_H = 6, 5
# Key-coloured: the corners and an eye hole.
SPRITE_KEYED = {(0, 0), (5, 0), (2, 2), (0, 4), (5, 4)}


def ground_pixel(x, y):
    return (x * 8, y * 9, 100)


def sprite_pixel(x, y):
    return KEY if (x, y) in SPRITE_KEYED else (200, 50 + 10 * x, 30 + 10 * y)


# A client picture, whether the sprite in it is drawn keyed, where it is found ("X Y"; None: no match), and
# the ground it is drawn over where that is not the usual one.
FrameCase = namedtuple("FrameCase", "name client keyed place ground", defaults=[None])


def ground(pixels=None):
    """A fresh copy of the ground's pixels, or of other pixels given."""
    return dict(pixels) if pixels else {(x, y): ground_pixel(x, y) for x in range(SCREEN_W) for y in range(SCREEN_H)}


def drawn(client, at, keyed=True, cut=(0, 0, 0, 0)):
    """The sprite drawn into a client picture at a place, keyed or opaque, with a cut's columns and rows off."""
    left, top, right, bottom = cut
    for sy in range(top, SPRITE_H - bottom):
        for sx in range(left, SPRITE_W - right):
            x, y = at[0] + sx, at[1] + sy
            if (x, y) in client and not (keyed and sprite_pixel(sx, sy) == KEY):
                client[(x, y)] = sprite_pixel(sx, sy)
    return client


def client_only(client):
    return {p: c for p, c in client.items() if p[0] < CLIENT_W and p[1] < CLIENT_H}


def write_ppm(path, pixels, width, height, deep=False):
    """8 bits a sample, or 16 as the screenshots are (ImageMagick writes v * 257)."""
    with open(path, "wb") as file:
        file.write(b"P6\n%d %d\n%d\n" % (width, height, 65535 if deep else 255))
        for y in range(height):
            for x in range(width):
                for channel in pixels[(x, y)]:
                    file.write((channel * 257).to_bytes(2, "big") if deep else bytes([channel]))


def shot_of(client):
    """A screen with a menu bar above the client area and something else left of it."""
    screen = {(x, y): (240, 240, 240) for x in range(SCREEN_W) for y in range(SCREEN_H)}
    for (x, y), colour in client_only(client).items():
        if CLIENT_X + x < SCREEN_W and CLIENT_Y + y < SCREEN_H:
            screen[(CLIENT_X + x, CLIENT_Y + y)] = colour
    return screen


class SceneMatchTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.ground = cls.path("ground.ppm")
        write_ppm(cls.ground, ground(), SCREEN_W, SCREEN_H)
        cls.sprite = cls.path("sprite.ppm")
        sprite = {(x, y): sprite_pixel(x, y) for x in range(SPRITE_W) for y in range(SPRITE_H)}
        write_ppm(cls.sprite, sprite, SPRITE_W, SPRITE_H)
        partial = [sys.argv[1], "partial", str(SPRITE_W), str(SPRITE_H)]
        lines = subprocess.run(partial, capture_output=True, text=True, check=True).stdout
        cls.cuts = [["--cut", ",".join(line.split())] for line in lines.splitlines()]

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    @classmethod
    def path(cls, name):
        return os.path.join(cls.folder.name, name)

    def scene_match(self, *args):
        return subprocess.run([SCENE_MATCH, *args], capture_output=True, text=True, check=False)

    def frame(self, client, keyed=True, client_area=(CLIENT_X, CLIENT_Y, CLIENT_W, CLIENT_H), ground_pixels=None):
        shot, ground_file = self.path("shot.ppm"), self.ground
        write_ppm(shot, shot_of(client), SCREEN_W, SCREEN_H, deep=True)
        if ground_pixels:
            ground_file = self.path("other-ground.ppm")
            write_ppm(ground_file, ground_pixels, SCREEN_W, SCREEN_H)
        key = ["--key", "rgb(0,0,255)"] if keyed else []
        return self.scene_match("frame", shot, "--client", ",".join(map(str, client_area)), "--ground", ground_file,
                                "--sprite", self.sprite, *key, *sum(self.cuts, []))

    def test_frames(self):
        # A ground whose pixels under the sprite's first column equal the sprite's there.
        like_the_sprite = ground()
        for sy in range(1, 4):
            like_the_sprite[(7, 6 + sy)] = sprite_pixel(0, sy)
        trail = drawn(ground(), (8, 7))
        trail[(7, 6 + 2)] = sprite_pixel(0, 2)  # a pixel of the last place, left of the new one
        stray = drawn(ground(), (7, 6))
        stray[(20, 2)] = (1, 2, 3)
        half_drawn = drawn(ground(), (7, 6))
        for sx in range(SPRITE_W):
            half_drawn[(7 + sx, 6 + 2)] = ground_pixel(7 + sx, 6 + 2)
        rows = [
            FrameCase("WholeAndKeyed", drawn(ground(), (7, 6)), True, "7 6"),
            FrameCase("WholeAndOpaque", drawn(ground(), (7, 6), keyed=False), False, "7 6"),
            FrameCase("AtTheClientsCorner", drawn(ground(), (0, 0)), True, "0 0"),
            FrameCase("BeyondTheRightAndBottomEdges", drawn(ground(), (20, 17)), True, "20 17"),
            FrameCase("OldPlaceWithItsTopRowRestored", drawn(ground(), (7, 6), cut=(0, 1, 0, 0)), True, "7 6"),
            FrameCase("OldPlaceWithBothStripsRestored", drawn(ground(), (7, 6), cut=(0, 0, 1, 1)), True, "7 6"),
            FrameCase("FirstDrawnColumnEqualsTheGround", drawn(ground(like_the_sprite), (7, 6)), True, "7 6",
                      ground=like_the_sprite),
            FrameCase("KeyColourShownWhereItShouldNot", drawn(ground(), (7, 6), keyed=False), True, None),
            FrameCase("KeyColourHiddenWhereItShouldShow", drawn(ground(), (7, 6)), False, None),
            FrameCase("TrailBehindTheSprite", trail, True, None),
            FrameCase("StrayPixelElsewhere", stray, True, None),
            FrameCase("MiddleRowNotDrawn", half_drawn, True, None),
            FrameCase("CutNotOfTheStrips", drawn(ground(), (7, 6), cut=(0, 0, 0, 2)), True, None),
            FrameCase("GroundAlone", ground(), True, None),
        ]
        for case in rows:
            with self.subTest(case.name):
                result = self.frame(case.client, case.keyed, ground_pixels=case.ground)
                self.assertEqual(result.stderr, "")
                self.assertEqual(result.returncode, 0 if case.place else 1)
                self.assertEqual(result.stdout.strip(), case.place or "")

    def test_client_area_partly_off_the_screen_is_no_match(self):
        result = self.frame(drawn(ground(), (7, 6)), client_area=(CLIENT_X + 10, CLIENT_Y, CLIENT_W, CLIENT_H))
        self.assertEqual((result.returncode, result.stderr), (1, ""))

    def test_ground_keeps_the_client_area_it_compares(self):
        shot = self.path("ground-shot.ppm")
        write_ppm(shot, shot_of(ground()), SCREEN_W, SCREEN_H, deep=True)
        client = ["--client", f"{CLIENT_X},{CLIENT_Y},{CLIENT_W},{CLIENT_H}", "--ground", self.ground]
        self.assertEqual(self.scene_match("ground", shot, *client).returncode, 0)
        moved = ["--client", f"{CLIENT_X + 1},{CLIENT_Y},{CLIENT_W - 1},{CLIENT_H}", "--ground", self.ground]
        self.assertEqual(self.scene_match("ground", shot, *moved).returncode, 1)

    def test_tolerance_is_per_channel_as_compare_fuzz(self):
        rows = [
            # name, difference in each channel, tolerance, alike
            ("ExactlyEqual", (0, 0, 0), "0", True),
            ("OneStepWithout", (1, 0, 0), "0", False),
            ("TenStepsInEveryChannelWithinFourPercent", (10, -10, 10), "4%", True),
            ("ElevenStepsInOneChannelBeyondFourPercent", (0, 11, 0), "4%", False),
            ("FiftyOneStepsWithinTwentyPercent", (51, 0, 0), "20%", True),
        ]
        base = {(0, 0): (100, 100, 100), (1, 0): (20, 30, 40)}
        write_ppm(self.path("a.ppm"), base, 2, 1)
        for name, difference, tolerance, alike in rows:
            with self.subTest(name):
                other = dict(base)
                other[(1, 0)] = tuple(c + d for c, d in zip(base[(1, 0)], difference))
                write_ppm(self.path("b.ppm"), other, 2, 1, deep=True)
                result = self.scene_match("same", self.path("a.ppm"), self.path("b.ppm"), "--tolerance", tolerance)
                self.assertEqual(result.returncode, 0 if alike else 1)

    def test_count_sees_whole_pixels_only(self):
        # Red then pure white: in 16-bit samples the bytes of (65535, 0, 0)(65535, 65535, 65535) hold
        # 00 00 00 00 ff ff, pure blue's six bytes, across the two pixels.
        pixels = {(0, 0): (255, 0, 0), (1, 0): (255, 255, 255), (2, 0): KEY, (3, 0): KEY, (4, 0): (0, 0, 254)}
        write_ppm(self.path("count.ppm"), pixels, 5, 1, deep=True)
        result = self.scene_match("count", self.path("count.ppm"), "rgb(0,0,255)")
        self.assertEqual(result.stdout.strip(), "2")

    def test_colours_of_an_area(self):
        write_ppm(self.path("colours.ppm"), ground(), SCREEN_W, SCREEN_H)
        result = self.scene_match("colours", self.path("colours.ppm"), "--area", "2,3,4,2")
        self.assertEqual(result.stdout.strip(), "8")

    def test_a_picture_in_another_format_is_read_through_convert(self):
        png = self.path("ground.png")
        subprocess.run(["convert", self.ground, png], check=True)
        self.assertEqual(self.scene_match("same", png, self.ground).returncode, 0)

    def test_a_picture_that_cannot_be_read_is_no_mismatch(self):
        missing = self.path("missing.ppm")
        result = self.scene_match("same", missing, self.ground)
        self.assertEqual(result.returncode, 2)
        self.assertIn("missing.ppm", result.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
