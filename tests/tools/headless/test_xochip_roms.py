"""XO-CHIP's instructions, one small rom each, written as assembler source and run by
tavik-headless as XO-CHIP: the planes each drawing and scrolling instruction leaves, in both
modes and at every edge, read from --print's digits (0 dark, 1 plane 1, 2 plane 2, 3 both).

Usage: test_xochip_roms.py TAVIK_HEADLESS
"""

import os
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "..", "tools"))
from tavik_asm import Assembler  # noqa: E402

HEADLESS = sys.argv.pop(1) if len(sys.argv) > 1 else None

# Every rom ends in this loop, so that the step count needs no care.
END = "\nend: jp end\n"
# A 2 x 2 sprite for each plane: plane 1's rows 10 01, plane 2's rows 11 00, so that the four
# cells hold 3, 2, 0 and 1 when both planes draw it.
SPRITES = """
pair:   bits8 "#......."
        bits8 ".#......"
        bits8 "##......"
        bits8 "........"
"""


def run(source, steps=200):
    rom = Assembler().assemble("xochip\n" + source + END + SPRITES)
    with tempfile.NamedTemporaryFile(suffix=".ch8", delete=False) as file:
        file.write(rom)
    try:
        result = subprocess.run([HEADLESS, "--profile", "xochip", "--print", "--steps",
                                 str(steps), file.name], capture_output=True, text=True)
    finally:
        os.unlink(file.name)
    if result.returncode != 0:
        raise AssertionError(result.stdout + result.stderr)
    return result.stdout.splitlines()[:-1]


def lit(screen):
    """The cells that are not dark, as {(row, column): digit}."""
    return {(row, column): digit for row, line in enumerate(screen)
            for column, digit in enumerate(line) if digit != "0"}


# (name, source, the lit cells afterwards, the screen's width)
CASES = [
    ("plane 1 alone", "plane 1\nld i, pair\nld v0, 4\nld v1, 2\ndrw v0, v1, 2",
     {(2, 4): "1", (3, 5): "1"}, 64),
    ("plane 2 alone reads the sprite from I",
     "plane 2\nld i, pair\nld v0, 4\nld v1, 2\ndrw v0, v1, 2",
     {(2, 4): "2", (3, 5): "2"}, 64),
    ("no plane draws nothing", "plane 0\nld i, pair\ndrw v0, v1, 2", {}, 64),
    ("both planes take twice the bytes",
     "plane 3\nld i, pair\nld v0, 4\nld v1, 2\ndrw v0, v1, 2",
     {(2, 4): "3", (2, 5): "2", (3, 5): "1"}, 64),
    ("high mode, both planes",
     "high\nplane 3\nld i, pair\nld v0, 100\nld v1, 50\ndrw v0, v1, 2",
     {(50, 100): "3", (50, 101): "2", (51, 101): "1"}, 128),
    ("wrap at the right edge, low mode",
     "plane 3\nld i, pair\nld v0, 63\nld v1, 0\ndrw v0, v1, 2",
     {(0, 63): "3", (0, 0): "2", (1, 0): "1"}, 64),
    ("wrap at the bottom right corner, high mode",
     "high\nplane 3\nld i, pair\nld v0, 127\nld v1, 63\ndrw v0, v1, 2",
     {(63, 127): "3", (63, 0): "2", (0, 0): "1"}, 128),
    ("start past the edge is taken modulo the screen",
     "plane 1\nld i, pair\nld v0, 66\nld v1, 33\ndrw v0, v1, 1",
     {(1, 2): "1"}, 64),
    ("16 x 16 sprite in the low mode",
     "plane 2\nld i, pair\nld v0, 60\nld v1, 30\ndrw v0, v1, 0",
     None, 64),
    ("00E0 clears the selected planes only",
     "plane 3\nld i, pair\nld v0, 4\nld v1, 2\ndrw v0, v1, 2\nplane 2\ncls",
     {(2, 4): "1", (3, 5): "1"}, 64),
    ("scd moves the selected plane down",
     "plane 3\nld i, pair\nld v0, 4\nld v1, 2\ndrw v0, v1, 2\nplane 1\nscd 3",
     {(2, 4): "2", (2, 5): "2", (5, 4): "1", (6, 5): "1"}, 64),
    ("scu moves the selected plane up, high mode",
     "high\nplane 3\nld i, pair\nld v0, 4\nld v1, 9\ndrw v0, v1, 2\nplane 2\nscu 5",
     {(9, 4): "1", (10, 5): "1", (4, 4): "2", (4, 5): "2"}, 128),
    ("scr moves the selected plane 2 right 4 in the low mode",
     "plane 3\nld i, pair\nld v0, 4\nld v1, 2\ndrw v0, v1, 2\nplane 2\nscr",
     {(2, 4): "1", (3, 5): "1", (2, 8): "2", (2, 9): "2"}, 64),
    ("scl moves both planes 4 left in the high mode",
     "high\nplane 3\nld i, pair\nld v0, 8\nld v1, 2\ndrw v0, v1, 2\nscl",
     {(2, 4): "3", (2, 5): "2", (3, 5): "1"}, 128),
    ("low clears both planes",
     "high\nplane 3\nld i, pair\ndrw v0, v1, 2\nlow", {}, 64),
]


class Planes(unittest.TestCase):
    def test_each_drawing_and_scrolling_instruction(self):
        for name, source, expected, width in CASES:
            with self.subTest(name):
                screen = run(source)
                self.assertEqual(len(screen[0]), width)
                if expected is None:
                    # The 16 x 16 sprite of 32 bytes at `pair` and after it, wrapped round the
                    # corner: rows 30-31 and 0-13 of columns 60-63 and 0-11.
                    cells = lit(screen)
                    self.assertTrue(all(row in (30, 31) or row < 14 for row, _ in cells))
                    self.assertTrue(all(col >= 60 or col < 12 for _, col in cells))
                    self.assertIn((30, 60), cells)
                else:
                    self.assertEqual(lit(screen), expected)


class Registers(unittest.TestCase):
    def test_save_load_and_the_long_load_through_the_screen(self):
        # 5XY2 stores v2..v1 backwards at the long address, 5XY3 loads them back forwards into
        # v3..v4; the sprite drawn from them shows the order: row 0 = v2's bits, row 1 = v1's.
        screen = run("ld v1, 0x80\nld v2, 0x40\nld i, long buffer\nsave v2, v1\n"
                     "load v3, v4\nld i, long buffer\nld v0, 0\nplane 1\ndrw v0, v0, 2\n"
                     "ld i, long copy\nsave v3, v4\nld v5, 10\nld i, long copy\n"
                     "drw v5, v0, 2\njp end\nbuffer: db 0, 0\ncopy: db 0, 0")
        self.assertEqual(lit(screen), {(0, 1): "1", (1, 0): "1", (0, 11): "1", (1, 10): "1"})


if __name__ == "__main__":
    unittest.main()
