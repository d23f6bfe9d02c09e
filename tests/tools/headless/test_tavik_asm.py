"""The rom assembler's encodings, names and errors."""

import os
import sys
import unittest

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "..", "tools"))
from tavik_asm import AsmError, Assembler  # noqa: E402


def assemble(source):
    return Assembler().assemble(source)


def opcode(line):
    return int.from_bytes(assemble(line), "big")


class Encodings(unittest.TestCase):
    def test_every_instruction_form(self):
        cases = [
            ("cls", 0x00E0), ("ret", 0x00EE), ("scd 5", 0x00C5), ("scr", 0x00FB),
            ("scl", 0x00FC), ("exit", 0x00FD), ("low", 0x00FE), ("high", 0x00FF),
            ("jp 0x234", 0x1234), ("jp v0, 0x300", 0xB300), ("call 0x208", 0x2208),
            ("se v3, 0x4A", 0x334A), ("se v3, v4", 0x5340), ("sne va, 7", 0x4A07),
            ("sne va, vb", 0x9AB0), ("ld v1, 0xFF", 0x61FF), ("ld v1, v2", 0x8120),
            ("ld i, 0xABC", 0xAABC), ("ld v2, dt", 0xF207), ("ld v2, k", 0xF20A),
            ("ld dt, v3", 0xF315), ("ld st, v4", 0xF418), ("ld f, v5", 0xF529),
            ("ld hf, v6", 0xF630), ("ld b, v7", 0xF733), ("ld [i], v8", 0xF855),
            ("ld v9, [i]", 0xF965), ("ld r, vf", 0xFF75), ("ld ve, r", 0xFE85),
            ("add v1, 0x10", 0x7110), ("add v1, v2", 0x8124), ("add i, vc", 0xFC1E),
            ("or v1, v2", 0x8121), ("and v1, v2", 0x8122), ("xor v1, v2", 0x8123),
            ("sub v1, v2", 0x8125), ("shr v1", 0x8106), ("subn v1, v2", 0x8127),
            ("shl v1", 0x810E), ("rnd vd, 0x0F", 0xCD0F), ("drw v1, v2, 0", 0xD120),
            ("drw v1, v2, 15", 0xD12F), ("skp v9", 0xE99E), ("sknp v9", 0xE9A1),
            ("shr v1, v2", 0x8126), ("shl v1, vf", 0x81FE),
        ]
        for line, expected in cases:
            with self.subTest(line=line):
                self.assertEqual(opcode(line), expected)

    def test_every_xo_chip_instruction_form(self):
        cases = [
            ("scu 3", "00d3"), ("save v1, v4", "5142"), ("save v4, v1", "5412"),
            ("load v0, vf", "50f3"), ("plane 3", "f301"), ("plane 0", "f001"),
            ("audio", "f002"), ("pitch v7", "f73a"), ("ld i, long 0xFEDC", "f000fedc"),
            ("ld i, LONG 5", "f0000005"),
        ]
        for line, expected in cases:
            with self.subTest(line=line):
                self.assertEqual(assemble(line).hex(), expected)

    def test_the_long_load_counts_four_bytes_for_the_labels(self):
        rom = assemble("ld i, long data\nafter: jp after\ndata: db 7")
        self.assertEqual(rom, bytes([0xF0, 0x00, 0x02, 0x06, 0x12, 0x04, 0x07]))

    def test_mnemonics_and_registers_ignore_case(self):
        self.assertEqual(opcode("LD VA, 0x12"), 0x6A12)


class Names(unittest.TestCase):
    def test_labels_constants_aliases_and_expressions(self):
        rom = assemble(
            "SPEED = 3\n"
            "ball = v5\n"
            "start:  jp later        ; a label used before it is defined\n"
            "        ld ball, SPEED+0x10-1\n"
            "later:  add ball, 0x100-SPEED\n"
            "        jp start\n")
        self.assertEqual(rom, bytes([0x12, 0x04, 0x65, 0x12, 0x75, 0xFD, 0x12, 0x00]))

    def test_data_rows(self):
        rom = assemble('db 1, 0x2, 0b11\nbits8 "#......#"\nbits16 "#..............#"')
        self.assertEqual(rom, bytes([1, 2, 3, 0x81, 0x80, 0x01]))

    def test_data_words_are_big_endian_and_count_for_the_labels(self):
        rom = assemble("dw 0x01E0, 7\nafter: jp after")
        self.assertEqual(rom, bytes([0x01, 0xE0, 0x00, 0x07, 0x12, 0x04]))


class ListingLines(unittest.TestCase):
    # The disassembler's address and byte columns are skipped: the statement after them is what
    # assembles, so an instruction edited in a listing is written as edited.
    def test_the_address_and_byte_columns_are_skipped(self):
        cases = [
            ("200  00 E0  cls", "00e0"),
            ("20E  FF     db 0xFF", "ff"),
            ("202  F0 00  dw 0xF000", "f000"),
            ("1FFE  F0 00 12 34  ld i, long 0x1234", "f0001234"),
            ("20C  DA 5F  drw va, v5, 15", "da5f"),
            ("20C  DA 5F  drw va, v5, 14 ; edited", "da5e"),
            ("20C  DA 5F  add va, 0x2F", "7a2f"),
        ]
        for line, expected in cases:
            with self.subTest(line=line):
                self.assertEqual(assemble(line).hex(), expected)

    # Source lines that begin like a listing's columns are still source.
    def test_source_that_looks_like_columns_stays_source(self):
        self.assertEqual(assemble("add  v1, v2").hex(), "8124")
        self.assertEqual(assemble("ADD VA, 0xDB").hex(), "7adb")
        self.assertEqual(assemble("bad: db 0xAB").hex(), "ab")


class Errors(unittest.TestCase):
    def test_faults_name_their_line(self):
        cases = [
            ("cls\nfly v1", "line 2: unknown instruction 'fly'"),
            ("ld v1, 256", "does not fit in NN"),
            ("jp nowhere", "line 1: unknown name 'nowhere'"),
            ("here: cls\nhere: cls", "line 2: 'here' is defined twice"),
            ('bits8 "####"', "expected a quoted row of 8"),
            ("db 300", "0x12c is not a byte"),
            ("dw 0x10000", "0x10000 is not a word"),
            ("drw v1, v2", "no form of 'drw'"),
            ("db " + ", ".join(["0"] * 3585), "at most 3584 fit in memory"),
            ("xochip\ndb " + ", ".join(["0"] * 65025), "at most 65024 fit in memory"),
            ("ld i, long 0x10000", "is not a word"),
            ("ld i, long", "unknown name 'long'"),
            ("200  00 E0", "unknown instruction '200'"),
        ]
        for source, message in cases:
            with self.subTest(source=source[:20]):
                with self.assertRaises(AsmError) as raised:
                    assemble(source)
                self.assertIn(message, str(raised.exception))

    def test_the_largest_rom_that_fits(self):
        self.assertEqual(len(assemble("db " + ", ".join(["0"] * 3584))), 3584)
        self.assertEqual(len(assemble("xochip\ndb " + ", ".join(["0"] * 65024))), 65024)


if __name__ == "__main__":
    unittest.main()
