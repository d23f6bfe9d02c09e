"""Every 16-bit word disassembles into a line that the rom assembler turns back into that word.

Usage: round_trip_test.py ALL_WORDS   (the program that prints the disassembly of every word)
"""

import os
import subprocess
import sys
import unittest

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "..", "tools"))
from tavik_asm import INSTRUCTIONS, XO_CHIP_INSTRUCTIONS, AsmError, Assembler  # noqa: E402

ALL_WORDS = sys.argv.pop(1) if len(sys.argv) > 1 else None
FIELDS = {"x": 0x0F00, "y": 0x00F0, "nnn": 0x0FFF, "nn": 0x00FF, "n": 0x000F, "p": 0x0F00}
# The word that the XO-CHIP listing puts after F000.
LONG_OPERAND = bytes([0xBE, 0xEF])


def assembler_words(tables):
    """Every first word that some instruction form of the tables writes."""
    words = set()
    for forms in (form for table in tables for form in table.values()):
        for kinds, template in forms:
            free = 0
            for kind in kinds:
                free |= FIELDS.get(kind, 0)
            bits = free
            while True:
                words.add(template | bits)
                if bits == 0:
                    break
                bits = (bits - 1) & free
    return words


def round_trip(test, arguments, tables):
    lines = subprocess.run([ALL_WORDS] + arguments, check=True, capture_output=True,
                           text=True).stdout.splitlines()
    test.assertEqual(len(lines), 0x10000)
    failures = []
    instructions = set()
    for word, line in enumerate(lines):
        expected = word.to_bytes(2, "big")
        if "long" in line:
            expected += LONG_OPERAND
        try:
            assembled = Assembler().assemble(line)
        except AsmError as error:
            failures.append(f"{word:#06x} '{line}': {error}")
            continue
        if assembled != expected:
            failures.append(f"{word:#06x} '{line}' assembles to {assembled.hex()}")
        if not line.startswith("dw "):
            instructions.add(word)
    test.assertEqual(failures[:20], [])
    # Exactly the words that the assembler writes read as instructions; the others (the zero
    # word, the ignored and unknown ones, other spellings such as 01E0) as data.
    expected = assembler_words(tables)
    test.assertEqual(sorted(instructions - expected)[:20], [])
    test.assertEqual(sorted(expected - instructions)[:20], [])


class RoundTrip(unittest.TestCase):
    def test_every_word_assembles_back_into_itself(self):
        round_trip(self, [], [INSTRUCTIONS])

    # XO-CHIP's instructions read as such on its machine, its long load with the word after it.
    def test_every_word_of_xo_chip_assembles_back_into_itself(self):
        round_trip(self, ["--xochip"], [INSTRUCTIONS, XO_CHIP_INSTRUCTIONS])


if __name__ == "__main__":
    unittest.main()
