"""tavik-headless --disassemble, assembled back by tools/tavik_asm.py, gives the rom's bytes, under
every profile: the project's roms and small roms of the listing's awkward lines.

Usage: test_listing_round_trip.py TAVIK_HEADLESS ROM_FOLDER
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
ROM_FOLDER = sys.argv.pop(1) if len(sys.argv) > 1 else None
CLASSIC_MEMORY_ROM_BYTES = 0x1000 - 0x200

FIXTURES = {
    # Every first word of the CHIP-8 and SUPER-CHIP tables, data words and an odd last byte.
    "mixed": bytes([0x00, 0xE0, 0x00, 0xC3, 0x12, 0x04, 0x22, 0x00, 0x3A, 0x2F, 0x5A, 0xB0,
                    0x5A, 0xB1, 0x8A, 0xB6, 0xD0, 0x15, 0xF3, 0x65, 0xFA, 0x85, 0x01, 0xE0,
                    0x00, 0x00, 0xFF]),
    # XO-CHIP's long load in the middle and cut short at the end, its other instructions.
    "long loads": bytes([0xF0, 0x00, 0x12, 0x34, 0x00, 0xD2, 0x51, 0x42, 0x51, 0x43, 0xF3, 0x01,
                         0xF0, 0x02, 0xF7, 0x3A, 0xF0, 0x00]),
    # Longer than Tavik's memory holds: only XO-CHIP's 64 KiB takes it.
    "large": bytes([0xF0, 0x00, 0xAB, 0xCD, 0x60, 0x01]) * 700 + bytes([0x12, 0x00]),
}


def profile_names():
    usage = subprocess.run([HEADLESS, "--help"], check=True, capture_output=True,
                           text=True).stdout
    listed = usage.split("\nProfiles:\n", 1)[1]
    return [line.split()[0] for line in listed.splitlines() if line.strip()]


def roms():
    """(name, bytes) of the project's roms and the fixtures."""
    found = [(name, open(os.path.join(ROM_FOLDER, name), "rb").read())
             for name in sorted(os.listdir(ROM_FOLDER)) if name.endswith(".ch8")]
    return found + sorted(FIXTURES.items())


class ListingRoundTrip(unittest.TestCase):
    def test_every_rom_under_every_profile(self):
        profiles = profile_names()
        self.assertIn("xochip", profiles)
        self.assertIn("tavik", profiles)
        with tempfile.TemporaryDirectory() as folder:
            for name, rom in roms():
                path = os.path.join(folder, name.replace(" ", "-") + ".ch8")
                with open(path, "wb") as file:
                    file.write(rom)
                for profile in profiles:
                    with self.subTest(rom=name, profile=profile):
                        listing = subprocess.run(
                            [HEADLESS, "--profile", profile, "--disassemble", path],
                            capture_output=True, text=True)
                        if profile != "xochip" and len(rom) > CLASSIC_MEMORY_ROM_BYTES:
                            self.assertEqual(listing.returncode, 2, listing.stdout[:200])
                            continue
                        self.assertEqual(listing.returncode, 0, listing.stderr)
                        self.assertEqual(Assembler().assemble(listing.stdout), rom)

    # The listing on disk, assembled by the command line as the README shows it.
    def test_the_command_line_round_trip(self):
        rom = FIXTURES["long loads"]
        with tempfile.TemporaryDirectory() as folder:
            rom_path = os.path.join(folder, "rom.ch8")
            listing_path = os.path.join(folder, "rom.asm")
            out_path = os.path.join(folder, "out.ch8")
            with open(rom_path, "wb") as file:
                file.write(rom)
            with open(listing_path, "w") as listing:
                subprocess.run([HEADLESS, "--profile", "xochip", "--disassemble", rom_path],
                               check=True, stdout=listing)
            assembler = os.path.join(os.path.dirname(__file__), "..", "..", "..", "tools",
                                     "tavik_asm.py")
            subprocess.run([sys.executable, assembler, listing_path, "-o", out_path],
                           check=True)
            with open(out_path, "rb") as file:
                self.assertEqual(file.read(), rom)


if __name__ == "__main__":
    unittest.main()
