#!/usr/bin/env python3
"""Tavik's small CHIP-8 / SUPER-CHIP / XO-CHIP assembler, for the roms kept under roms/.

Usage: tavik_asm.py SOURCE -o ROM       assemble SOURCE into ROM
       tavik_asm.py SOURCE --compare ROM  exit 1 unless SOURCE assembles to exactly ROM

The listing syntax, one statement per line:
  ; comment                     everything after ';' is ignored
  label:                        names the address of the next byte (may share a line)
  NAME = expression             a constant, or a register alias when the value is v0..vf
  db expr, expr, ...            raw bytes
  dw expr, expr, ...            raw 16-bit words, big-endian
  bits8 "##..##.."              one byte drawn as 8 pixels ('#' lit, '.' dark)
  bits16 "####....####...."     two bytes (big-endian) drawn as 16 pixels
  mnemonic operands             one instruction (table below), 2 bytes, big-endian
                                (ld i, long NNNN: 4 bytes)
  xochip                        the rom is for XO-CHIP: it may fill 64 KiB of memory

The listing that `tavik-headless --disassemble` prints reads as source too: a line that starts
with an address and the instruction's bytes ("20C  DA 5F  drw va, v5, 15") is the statement after
those two columns, which the assembler recomputes, so an edited listing assembles as edited.

Expressions are numbers (42, 0x2A, 0b101010), labels and constants joined by + and -.
The rom starts at 0x200, where the emulator loads it.
"""

import argparse
import re
import sys

ORIGIN = 0x200
MEMORY_END = 0x1000
XO_CHIP_MEMORY_END = 0x10000


class AsmError(Exception):
    pass


def register(text):
    match = re.fullmatch(r"v([0-9a-f])", text.lower())
    return int(match.group(1), 16) if match else None


# Operand kinds: "x" and "y" are registers, "nnn" a 12-bit address, "nn" a byte, "n" a nibble;
# any other word must appear literally (i, dt, st, k, f, hf, b, [i], r).
# Each form is (operands, opcode template); the first form whose literal words and register
# positions fit the statement is used.
INSTRUCTIONS = {
    "cls": [((), 0x00E0)],
    "ret": [((), 0x00EE)],
    "scd": [(("n",), 0x00C0)],
    "scr": [((), 0x00FB)],
    "scl": [((), 0x00FC)],
    "exit": [((), 0x00FD)],
    "low": [((), 0x00FE)],
    "high": [((), 0x00FF)],
    "jp": [(("v0", "nnn"), 0xB000), (("nnn",), 0x1000)],
    "call": [(("nnn",), 0x2000)],
    "se": [(("x", "y"), 0x5000), (("x", "nn"), 0x3000)],
    "sne": [(("x", "y"), 0x9000), (("x", "nn"), 0x4000)],
    "ld": [
        (("i", "nnn"), 0xA000),
        (("x", "dt"), 0xF007),
        (("x", "k"), 0xF00A),
        (("dt", "x"), 0xF015),
        (("st", "x"), 0xF018),
        (("f", "x"), 0xF029),
        (("hf", "x"), 0xF030),
        (("b", "x"), 0xF033),
        (("[i]", "x"), 0xF055),
        (("x", "[i]"), 0xF065),
        (("r", "x"), 0xF075),
        (("x", "r"), 0xF085),
        (("x", "y"), 0x8000),
        (("x", "nn"), 0x6000),
    ],
    "add": [(("i", "x"), 0xF01E), (("x", "y"), 0x8004), (("x", "nn"), 0x7000)],
    "or": [(("x", "y"), 0x8001)],
    "and": [(("x", "y"), 0x8002)],
    "xor": [(("x", "y"), 0x8003)],
    "sub": [(("x", "y"), 0x8005)],
    "shr": [(("x", "y"), 0x8006), (("x",), 0x8006)],
    "subn": [(("x", "y"), 0x8007)],
    "shl": [(("x", "y"), 0x800E), (("x",), 0x800E)],
    "rnd": [(("x", "nn"), 0xC000)],
    "drw": [(("x", "y", "n"), 0xD000)],
    "skp": [(("x",), 0xE09E)],
    "sknp": [(("x",), 0xE0A1)],
}

# XO-CHIP's own instructions. "p" is a nibble in the X field (the plane mask); "long" the operand
# "long NNNN", a 16-bit word of its own after the opcode.
XO_CHIP_INSTRUCTIONS = {
    "scu": [(("n",), 0x00D0)],
    "save": [(("x", "y"), 0x5002)],
    "load": [(("x", "y"), 0x5003)],
    "ld": [(("i", "long"), 0xF000)],
    "plane": [(("p",), 0xF001)],
    "audio": [((), 0xF002)],
    "pitch": [(("x",), 0xF03A)],
}

VALUE_LIMITS = {"nnn": 0xFFF, "nn": 0xFF, "n": 0xF, "p": 0xF}

# A line of the disassembler's listing: the address, one to four bytes, then the statement.
LISTING_LINE = re.compile(r"[0-9A-Fa-f]{3,4}  (?:[0-9A-Fa-f]{2} ){0,3}[0-9A-Fa-f]{2} {2,}(\S.*)")


def long_operand(text):
    """The expression of a "long NNNN" operand, or None for any other operand."""
    match = re.fullmatch(r"long\s+(.+)", text.strip(), re.IGNORECASE)
    return match.group(1) if match else None


class Assembler:
    def __init__(self):
        self.symbols = {}
        self.aliases = {}

    def resolve_register(self, text):
        text = text.strip().lower()
        return register(self.aliases.get(text, text))

    def evaluate(self, text, line_number):
        terms = re.findall(r"([+-]?)\s*([^\s+-]+)", text.strip())
        if not terms or "".join(sign + term for sign, term in terms) != re.sub(r"\s", "", text):
            raise AsmError(f"line {line_number}: cannot read the expression '{text.strip()}'")
        total = 0
        for sign, term in terms:
            if re.fullmatch(r"0x[0-9a-fA-F]+|0b[01]+|[0-9]+", term):
                value = int(term, 0)
            elif term in self.symbols:
                value = self.symbols[term]
            else:
                raise AsmError(f"line {line_number}: unknown name '{term}'")
            total += -value if sign == "-" else value
        return total

    def encode(self, mnemonic, operands, line_number):
        """The instruction's bytes."""
        forms = INSTRUCTIONS.get(mnemonic, []) + XO_CHIP_INSTRUCTIONS.get(mnemonic, [])
        if not forms:
            raise AsmError(f"line {line_number}: unknown instruction '{mnemonic}'")
        for kinds, template in forms:
            if len(kinds) != len(operands) or not self.fits(kinds, operands):
                continue
            word = template
            extra = b""
            for kind, operand in zip(kinds, operands):
                if kind == "x":
                    word |= self.resolve_register(operand) << 8
                elif kind == "y":
                    word |= self.resolve_register(operand) << 4
                elif kind == "long":
                    value = self.evaluate(long_operand(operand), line_number)
                    if not 0 <= value <= 0xFFFF:
                        raise AsmError(f"line {line_number}: {operand.strip()} = {value:#x} "
                                       f"is not a word")
                    extra = value.to_bytes(2, "big")
                elif kind in VALUE_LIMITS:
                    value = self.evaluate(operand, line_number)
                    if not 0 <= value <= VALUE_LIMITS[kind]:
                        raise AsmError(f"line {line_number}: {operand.strip()} = {value:#x} "
                                       f"does not fit in {kind.upper()}")
                    word |= value << 8 if kind == "p" else value
            return word.to_bytes(2, "big") + extra
        raise AsmError(f"line {line_number}: no form of '{mnemonic}' takes "
                       f"'{', '.join(operands)}'")

    def fits(self, kinds, operands):
        for kind, operand in zip(kinds, operands):
            is_register = self.resolve_register(operand) is not None
            if kind in ("x", "y"):
                if not is_register:
                    return False
            elif kind == "long":
                if long_operand(operand) is None:
                    return False
            elif kind in VALUE_LIMITS:
                if is_register or operand.strip().lower() in ("i", "dt", "st", "k", "[i]"):
                    return False
                if long_operand(operand) is not None:
                    return False
            elif kind == "v0":
                if self.resolve_register(operand) != 0:
                    return False
            elif operand.strip().lower() != kind:
                return False
        return True

    def statements(self, source):
        """Yields (line number, label or None, statement text) with comments removed."""
        for number, line in enumerate(source.splitlines(), 1):
            text = line.split(";", 1)[0].strip()
            listed = LISTING_LINE.fullmatch(text)
            if listed:
                text = listed.group(1)
            label = None
            match = re.match(r"([A-Za-z_][A-Za-z0-9_]*):\s*(.*)", text)
            if match:
                label, text = match.group(1), match.group(2)
            yield number, label, text

    def size_of(self, text, line_number):
        word, _, rest = text.partition(" ")
        word = word.lower()
        if word == "db":
            return len(split_operands(rest))
        if word == "dw":
            return 2 * len(split_operands(rest))
        if word == "bits8":
            return 1
        if word == "bits16":
            return 2
        if word == "xochip":
            return 0
        if any(long_operand(operand) is not None for operand in split_operands(rest)):
            return 4
        return 2

    def assemble(self, source):
        lines = list(self.statements(source))
        # First pass: addresses of labels, constants and aliases in listing order.
        address = ORIGIN
        for number, label, text in lines:
            if label:
                if label in self.symbols:
                    raise AsmError(f"line {number}: '{label}' is defined twice")
                self.symbols[label] = address
            if not text:
                continue
            constant = re.fullmatch(r"([A-Za-z_][A-Za-z0-9_]*)\s*=\s*(.+)", text)
            if constant:
                name, value = constant.groups()
                if register(value.strip()) is not None:
                    self.aliases[name.lower()] = value.strip().lower()
                else:
                    self.symbols[name] = self.evaluate(value, number)
                continue
            address += self.size_of(text, number)
        # Second pass: the bytes.
        output = bytearray()
        memory_end = MEMORY_END
        for number, _, text in lines:
            if not text or re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*\s*=.+", text):
                continue
            word, _, rest = text.partition(" ")
            word = word.lower()
            if word == "xochip":
                memory_end = XO_CHIP_MEMORY_END
            elif word in ("db", "dw"):
                limit = 0xFF if word == "db" else 0xFFFF
                for operand in split_operands(rest):
                    value = self.evaluate(operand, number)
                    if not 0 <= value <= limit:
                        raise AsmError(f"line {number}: {value:#x} is not a "
                                       f"{'byte' if word == 'db' else 'word'}")
                    output += value.to_bytes(1 if word == "db" else 2, "big")
            elif word in ("bits8", "bits16"):
                output += pixels(rest, 8 if word == "bits8" else 16, number)
            else:
                output += self.encode(word, split_operands(rest), number)
        if ORIGIN + len(output) > memory_end:
            raise AsmError(f"the rom is {len(output)} bytes; at most "
                           f"{memory_end - ORIGIN} fit in memory")
        return bytes(output)


def split_operands(text):
    return [part.strip() for part in text.split(",")] if text.strip() else []


def pixels(text, width, line_number):
    match = re.fullmatch(r'\s*"([#.]*)"\s*', text)
    if not match or len(match.group(1)) != width:
        raise AsmError(f"line {line_number}: expected a quoted row of {width} '#' or '.'")
    value = int(match.group(1).replace("#", "1").replace(".", "0"), 2)
    return value.to_bytes(width // 8, "big")


def main():
    parser = argparse.ArgumentParser(description="Assembles a Tavik rom listing.")
    parser.add_argument("source")
    target = parser.add_mutually_exclusive_group(required=True)
    target.add_argument("-o", "--output", help="write the rom to this file")
    target.add_argument("--compare", help="check that the listing assembles to this rom")
    arguments = parser.parse_args()
    try:
        with open(arguments.source, encoding="utf-8") as source:
            rom = Assembler().assemble(source.read())
    except (OSError, AsmError) as error:
        print(f"tavik_asm: {error}", file=sys.stderr)
        return 2
    if arguments.output:
        with open(arguments.output, "wb") as output:
            output.write(rom)
        return 0
    with open(arguments.compare, "rb") as committed:
        expected = committed.read()
    if rom == expected:
        return 0
    first = next((i for i, (a, b) in enumerate(zip(rom, expected)) if a != b),
                 min(len(rom), len(expected)))
    print(f"tavik_asm: {arguments.compare} differs from {arguments.source} at address "
          f"{ORIGIN + first:#05x} ({len(expected)} bytes committed, {len(rom)} assembled)",
          file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
