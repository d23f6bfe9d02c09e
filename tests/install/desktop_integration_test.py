#!/usr/bin/env python3
"""Tavik's files for the desktop, checked with the desktop's own tools: the launcher, the
software centres' description, the rom file type and the manual pages validate; the manual
pages list every option the programs take; and an install into a scratch prefix puts every file
in place, so that the desktop takes a rom file for a CHIP-8 rom and opens it with Tavik.

    desktop_integration_test.py SOURCE_DIR BUILD_DIR [unittest arguments]
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SOURCE = Path()
BUILD = Path()
ROM_TYPE = "application/x-chip8-rom"


def run(command, **options):
    return subprocess.run(command, capture_output=True, text=True, **options)


def manual_pages():
    return {"tavik": BUILD / "shell" / "tavik.1",
            "tavik-headless": BUILD / "tools" / "headless" / "tavik-headless.1"}


def programs():
    return {"tavik": BUILD / "shell" / "tavik",
            "tavik-headless": BUILD / "tools" / "headless" / "tavik-headless"}


class FilesValidate(unittest.TestCase):
    def assert_clean(self, command):
        result = run(command)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        return result

    def test_launcher(self):
        result = self.assert_clean(["desktop-file-validate", SOURCE / "shell/data/tavik.desktop"])
        # The tool prints its hints (deprecated keys and the like) without failing.
        self.assertEqual(result.stdout + result.stderr, "")

    def test_metainfo(self):
        self.assert_clean(["appstreamcli", "validate", "--no-net",
                           SOURCE / "shell/data/org.brannick.Tavik.metainfo.xml"])

    def test_rom_type_is_well_formed_and_loads(self):
        source = SOURCE / "shell/data/tavik-mime.xml"
        self.assert_clean(["xmllint", "--noout", source])
        # Debian ships no schema of the format; update-mime-database is what refuses a bad one.
        with tempfile.TemporaryDirectory() as scratch:
            packages = Path(scratch) / "mime" / "packages"
            packages.mkdir(parents=True)
            shutil.copy(source, packages / "tavik.xml")
            result = self.assert_clean(["update-mime-database", "-V", Path(scratch) / "mime"])
            self.assertNotIn("Warning", result.stdout + result.stderr)
            self.assertIn(ROM_TYPE, (Path(scratch) / "mime" / "types").read_text())

    def test_manual_pages(self):
        for name, page in manual_pages().items():
            with self.subTest(name):
                result = self.assert_clean(["groff", "-man", "-ww", "-z", page])
                self.assertEqual(result.stderr, "")
                self.assertNotIn("@", page.read_text(), "a value left unconfigured")
                result = self.assert_clean(["man", "--warnings", "-l", page])
                self.assertEqual(result.stderr, "")

    def test_the_files_name_one_type(self):
        mime = (SOURCE / "shell/data/tavik-mime.xml").read_text()
        launcher = (SOURCE / "shell/data/tavik.desktop").read_text()
        metainfo = (SOURCE / "shell/data/org.brannick.Tavik.metainfo.xml").read_text()
        self.assertEqual(re.findall(r'<mime-type type="([^"]+)"', mime), [ROM_TYPE])
        self.assertIn(f"\nMimeType={ROM_TYPE};\n", launcher)
        self.assertIn(f"<mediatype>{ROM_TYPE}</mediatype>", metainfo)
        self.assertIn("<launchable type=\"desktop-id\">tavik.desktop</launchable>", metainfo)


class ManualPagesListEveryOption(unittest.TestCase):
    def test_every_option_of_the_usage(self):
        for name, program in programs().items():
            with self.subTest(name):
                usage = run([program, "--help"])
                self.assertEqual(usage.returncode, 0, usage.stderr)
                options = set(re.findall(r"^ +(--[a-z][a-z-]*)", usage.stdout, re.MULTILINE))
                self.assertGreater(len(options), 4, usage.stdout)
                # Each profile name of the usage's list too.
                profiles = set(re.findall(r"^  ([a-z][a-z0-9.-]+) {2,}", usage.stdout,
                                          re.MULTILINE))
                # Long lines and no hyphenation, so that no name is broken across two lines.
                shown = run(["groff", "-man", "-Tascii", "-P-cbou", "-rLL=1000n", "-rHY=0",
                             manual_pages()[name]])
                self.assertEqual(shown.returncode, 0, shown.stderr)
                text = shown.stdout
                missing = sorted(word for word in options | profiles
                                 if not re.search(r"(?<![\w-])" + re.escape(word) + r"(?![\w-])",
                                                  text))
                self.assertEqual(missing, [], f"the manual page of {name} leaves these out")


class InstallIntoAPrefix(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        cls.prefix = Path(cls.scratch.name) / "prefix"
        result = run(["cmake", "--install", BUILD, "--prefix", cls.prefix])
        if result.returncode != 0:
            raise AssertionError(result.stdout + result.stderr)

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def desktop(self):
        """An environment that sees the prefix's share alone, as a desktop session would."""
        home = Path(self.scratch.name) / "home"
        home.mkdir(exist_ok=True)
        return {"PATH": f"{self.prefix / 'bin'}:{os.environ['PATH']}", "HOME": str(home),
                "XDG_DATA_HOME": str(home / ".local/share"),
                "XDG_CONFIG_HOME": str(home / ".config"),
                "XDG_DATA_DIRS": str(self.prefix / "share")}

    def test_every_file_is_in_place(self):
        expected = ["bin/tavik", "bin/tavik-headless", "lib/tavik/libtavik-gtk.so",
                    "share/applications/tavik.desktop",
                    "share/icons/hicolor/scalable/apps/tavik.svg",
                    "share/mime/packages/tavik.xml",
                    "share/metainfo/org.brannick.Tavik.metainfo.xml",
                    "share/man/man1/tavik.1", "share/man/man1/tavik-headless.1",
                    "share/tavik/roms/tavik-demo.ch8"]
        for path in expected:
            with self.subTest(path):
                self.assertTrue((self.prefix / path).is_file())
        for program in ("bin/tavik", "bin/tavik-headless"):
            self.assertTrue(os.access(self.prefix / program, os.X_OK), program)

    def test_a_rom_file_is_the_rom_type_and_opens_with_tavik(self):
        share = self.prefix / "share"
        self.assertEqual(run(["update-mime-database", share / "mime"]).returncode, 0)
        self.assertEqual(run(["update-desktop-database", share / "applications"]).returncode, 0)
        roms = Path(self.scratch.name) / "roms"
        roms.mkdir(exist_ok=True)
        cases = [("game.ch8", ROM_TYPE), ("GAME.CH8", ROM_TYPE), ("game.c8", ROM_TYPE),
                 ("game.sc8", ROM_TYPE), ("game.Xo8", ROM_TYPE),
                 # Neither a rom's extension nor none at all: the desktop's own guess stays.
                 ("game.ch9", "application/octet-stream")]
        for name, expected in cases:
            with self.subTest(name):
                rom = roms / name
                rom.write_bytes(bytes([0x00, 0xE0, 0x12, 0x00]))
                guessed = run(["gio", "info", "-a", "standard::content-type", rom],
                              env=self.desktop())
                self.assertIn(f"standard::content-type: {expected}\n", guessed.stdout,
                              guessed.stderr)
                queried = run(["xdg-mime", "query", "filetype", rom], env=self.desktop())
                self.assertEqual(queried.stdout.strip(), expected, queried.stderr)
        chosen = run(["xdg-mime", "query", "default", ROM_TYPE], env=self.desktop())
        self.assertEqual(chosen.stdout.strip(), "tavik.desktop", chosen.stderr)
        offered = run(["gio", "mime", ROM_TYPE], env=self.desktop())
        self.assertIn("tavik.desktop", offered.stdout, offered.stderr)


if __name__ == "__main__":
    SOURCE, BUILD = Path(sys.argv[1]), Path(sys.argv[2])
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:])
