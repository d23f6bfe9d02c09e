#!/usr/bin/env python3
"""RetroArch itself runs the built libretro core with no display, no sound and no input for a
number of frames and writes the last frame as a PNG; the picture must be tavik-headless's
screen of the same rom, profile and frames.

Debian's RetroArch aborts at start-up without a D-Bus session bus (its game-mode library asks
the bus for the GameMode daemon). Each run gets a private session bus of its own from
dbus-run-session, configured to activate no services, so that no daemon starts and the library
is told at once that there is no GameMode.

Usage: retroarch_screenshot_test.py --core CORE --headless HEADLESS --roms DIR
                                    [--preload LIBRARY]
CORE's folder holds its .info file.
"""

import argparse
import os
import subprocess
import sys
import tempfile

# The rom, the profile Automatic picks for it (tavik-headless's name), the frames, whether its
# display has two planes, and RetroArch's run-ahead: with it, every frame restores the state
# saved at its start, and the frame shown lies that many frames ahead. Rewind, which saves a
# state every frame, is on in every run.
CASES = [
    ("tavik-demo.ch8", "tavik", 300, False, 0),
    ("tavik-xo-demo.ch8", "xochip", 90, True, 0),
    ("tavik-demo.ch8", "tavik", 300, False, 1),
]

# Tavik's colours by cell value, as the core draws a rom that names none.
PALETTE = {(0x00, 0x00, 0x00): 0, (0xFF, 0x00, 0x00): 1, (0x30, 0x70, 0xFF): 2,
           (0xFF, 0xFF, 0xFF): 3}

BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir={folder}</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


def retroarch_config(folder, core_dir, run_ahead):
    # RetroArch takes a core's .info file, which says its states are deterministic and so lets
    # rewind and run-ahead use them, only for a core in its cores folder.
    lines = {
        "video_driver": "null", "audio_driver": "null", "input_driver": "null",
        "joypad_driver": "null", "menu_driver": "null", "config_save_on_exit": "false",
        "savefile_directory": os.path.join(folder, "saves"),
        "savestate_directory": os.path.join(folder, "states"),
        "screenshot_directory": os.path.join(folder, "screenshots"),
        "system_directory": os.path.join(folder, "system"),
        "core_options_path": os.path.join(folder, "options.cfg"),
        "libretro_directory": core_dir,
        "libretro_info_path": core_dir,
        "rewind_enable": "true",
        "run_ahead_enabled": "true" if run_ahead else "false",
        "run_ahead_frames": str(max(run_ahead, 1)),
        "run_ahead_secondary_instance": "false",
    }
    return "".join(f'{key} = "{value}"\n' for key, value in lines.items())


def screenshot(args, rom, frames, run_ahead):
    """Runs RetroArch on `rom` for `frames` frames; returns the screenshot's size and pixels and
    RetroArch's log."""
    with tempfile.TemporaryDirectory(prefix="tavik-retroarch-") as folder:
        for sub in ("saves", "states", "screenshots", "system"):
            os.mkdir(os.path.join(folder, sub))
        config = os.path.join(folder, "retroarch.cfg")
        with open(config, "w") as file:
            file.write(retroarch_config(folder, os.path.dirname(args.core), run_ahead))
        bus = os.path.join(folder, "bus.conf")
        with open(bus, "w") as file:
            file.write(BUS_CONFIG.format(folder=folder))
        shot = os.path.join(folder, "shot.png")
        env = {key: value for key, value in os.environ.items()
               if key not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS")}
        env["HOME"] = folder
        env["XDG_CONFIG_HOME"] = os.path.join(folder, "config")
        if args.preload:
            # A core built with AddressSanitizer needs its runtime loaded first.
            env["LD_PRELOAD"] = args.preload
            env["ASAN_OPTIONS"] = "detect_leaks=0"
        run = subprocess.run(
            ["dbus-run-session", f"--config-file={bus}", "--", "retroarch", "-v", "-L", args.core,
             "-c", config, f"--max-frames={frames}", "--max-frames-ss",
             f"--max-frames-ss-path={shot}", rom],
            env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120, check=False)
        if run.returncode != 0 or not os.path.exists(shot):
            sys.exit(f"retroarch exited {run.returncode} without a screenshot:\n"
                     + run.stdout.decode(errors="replace"))
        size = subprocess.run(["convert", shot, "-format", "%w %h", "info:"],
                              stdout=subprocess.PIPE, check=True).stdout.split()
        pixels = subprocess.run(["convert", shot, "-depth", "8", "rgb:-"],
                                stdout=subprocess.PIPE, check=True).stdout
        return int(size[0]), int(size[1]), pixels, run.stdout.decode(errors="replace")


def screen_rows(width, height, pixels, planes):
    """The picture as tavik-headless --print writes a display."""
    rows = []
    for y in range(height):
        row = ""
        for x in range(width):
            at = (y * width + x) * 3
            value = PALETTE.get(tuple(pixels[at:at + 3]))
            if value is None:
                row += "?"
            elif planes:
                row += str(value)
            else:
                row += "#" if value == 1 else "."
        rows.append(row)
    return rows


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--core", required=True)
    parser.add_argument("--headless", required=True)
    parser.add_argument("--roms", required=True)
    parser.add_argument("--preload")
    args = parser.parse_args()

    failed = False
    for name, profile, frames, planes, run_ahead in CASES:
        rom = os.path.join(args.roms, name)
        width, height, pixels, log = screenshot(args, rom, frames, run_ahead)
        shown = screen_rows(width, height, pixels, planes)
        printed = subprocess.run(
            [args.headless, "--realtime", "--frames", str(frames + run_ahead), "--profile",
             profile, "--print", rom], stdout=subprocess.PIPE, check=True, text=True).stdout
        expected = printed.splitlines()[:-1]  # without the summary line
        lit = any(row.strip(".0") for row in shown)
        # RetroArch says so when it cannot use the core's states.
        refused = [line for line in log.splitlines()
                   if "Rewind unavailable" in line or "Run-Ahead unavailable" in line]
        label = f"{name} after {frames} frames, run-ahead {run_ahead}"
        if shown != expected or not lit or refused:
            failed = True
            print(f"{label}: RetroArch's screenshot ({width} x {height}):")
            print("\n".join(shown))
            print(f"tavik-headless --profile {profile} --frames {frames + run_ahead}:")
            print("\n".join(expected))
            print("\n".join(refused))
        else:
            print(f"{label}: the screenshot is tavik-headless's screen")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
