#!/usr/bin/env python3
"""Copies the community CHIP-8 database into data/chip-8-database/ with only the fields that
Tavik builds from: each program's title and, per rom, its platforms, the quirks it changes on a
platform, tick rate, start address, screen rotation, font style, keys and colours; each
platform's id, name, resolutions, default tick rate and quirks; the quirks as they are.
What the open-file dialog's preview and tavik-headless --info tell of a rom is kept too: each
program's authors, release date, description and origin, and a rom's own where it has them.
The images, links and copyright notes stay with the database itself.

    tools/romdb/trim_database.py DATABASE_FOLDER [OUTPUT_FOLDER]
"""
import json
import re
import shutil
import sys
from pathlib import Path


# Phrases of the database's texts that Tavik shows in other words: a pattern and its words.
REWORDED = [(re.compile(r"after the \w+ for Chip-8 was published"), "after Chip-8 was first described")]


def keep(record, names):
    return {name: record[name] for name in names if name in record}


def reworded(record):
    """The record with its description's phrases reworded as REWORDED says."""
    if "description" in record:
        text = record["description"]
        for pattern, words in REWORDED:
            text = pattern.sub(words, text)
        record["description"] = text
    return record


def main():
    source = Path(sys.argv[1])
    target = Path(sys.argv[2]) if len(sys.argv) > 2 else Path(__file__).parents[2] / "data" / "chip-8-database"
    target.mkdir(parents=True, exist_ok=True)
    programs = json.loads((source / "programs.json").read_text(encoding="utf-8"))
    trimmed = [
        {"title": program["title"],
         **reworded(keep(program, ("authors", "release", "description", "origin"))),
         "roms": {sha1: reworded(keep(rom, ("platforms", "quirkyPlatforms", "tickrate", "startAddress", "screenRotation", "fontStyle", "keys", "colors",
                                            "authors", "release", "description"))) for sha1, rom in program["roms"].items()}}
        for program in programs
    ]
    platforms = json.loads((source / "platforms.json").read_text(encoding="utf-8"))
    platforms = [keep(platform, ("id", "name", "displayResolutions", "defaultTickrate", "quirks"))
                 for platform in platforms]
    quirks = json.loads((source / "quirks.json").read_text(encoding="utf-8"))
    quirks = [keep(quirk, ("id", "name", "default", "ifTrue", "ifFalse")) for quirk in quirks]
    for name, data in (("programs.json", trimmed), ("platforms.json", platforms), ("quirks.json", quirks)):
        (target / name).write_text(json.dumps(data, indent=1, ensure_ascii=False) + "\n", encoding="utf-8")
    for name in ("sha1-hashes.json", "LICENSE.md"):
        shutil.copyfile(source / name, target / name)


if __name__ == "__main__":
    main()
