/*
 * Builds the help text in two parts: a fixed block that describes the options, and a list of
 * profiles generated from the shared profile table. The block ends with the "Profiles:" heading,
 * so the rows must follow it directly. A profile added to the table therefore shows up in the list
 * by itself, while a changed option, default or exit status has to be edited into the block by
 * hand.
 */
#include "tools/headless/arguments.h"

namespace {

// A raw string: line breaks, quotes and backslashes are printed as typed, and the first closing
// parenthesis followed directly by a double quote ends it, so the text must not contain that pair.
// A comment placed inside would be printed as help. The text starts right after the opening
// parenthesis, which avoids a blank first line. Option descriptions start after 21 characters.
// Some figures repeat constants in the code and must change with them: 800 samples a frame is
// 48000 / 60, and the sample trace line follows the format of traceInstruction, with VA as the
// eleventh of its sixteen V fields.
constexpr const char* usageStart = R"(Usage: tavik-headless [OPTION]... ROM
Runs a CHIP-8 / SUPER-CHIP / XO-CHIP rom on Tavik's emulation core without a
window.

The rom is loaded as the menu's "Load rom" does, the pokes are applied, and then
one instruction after another runs as in the emulator's main loop: the step, the
timer divider (both timers count down once every D instructions; the beep at the
end of a sound is counted, not played), and the keypad keys of --key.

  --steps N          stop after N instructions (default 10000000)
  --delay D          instructions per timer tick, the register delay (default 20;
                     0 ticks the timers on every instruction); classic timing only
  --profile NAME     run as the compatibility profile NAME (default tavik; the
                     names are listed below)
  --realtime         real-time timing, without a clock: frames of N instructions,
                     then one tick of both timers; a DXYN of a profile with the
                     display wait ends its frame; the keys of --key change only
                     at a frame's first step; the summary's B counts the tones
                     started instead of the beeps
  --ipf N            instructions per frame with --realtime, 1-10000 (default:
                     the profile's own)
  --frames N         with --realtime, stop after N frames as well (the browser
                     version's frames, whatever their instructions)
  --seed N           seed the random generator of CXNN with N (0-4294967295,
                     decimal or 0x-hexadecimal) so that a run repeats exactly
                     (default: the current second, as the emulator does)
  --key K:FROM-TO    hold keypad key K (one hexadecimal digit) from step FROM to
                     step TO, both inclusive; steps are counted from 1; may repeat
  --poke ADDR=BYTE   write BYTE at memory address ADDR (0x000-0xFFF, with
                     --profile xochip 0x0000-0xFFFF: the memory of the profile
                     that runs, a loaded state's) after the load, before the
                     first step; decimal or 0x-hexadecimal; may repeat
  --print            at the end, write the display in view (64 x 32, or 128 x 64
                     in the extended mode) as rows of '#' (lit) and '.' (dark),
                     or with two planes (xochip) a digit 0-3 per cell, then the line "Steps: N, beeps: B": the steps run and
                     the beeps counted
  --screen FILE.pbm  at the end, write the display in view as a binary PBM image
                     (lit cells black); with two planes as a binary PPM in the
                     default palette's colours
  --audio FILE.wav   write the sound of the whole run as 16-bit mono at 48 kHz:
                     in real time each frame of 800 samples sounds while the
                     sound timer runs (the 150 Hz tone, or XO-CHIP's pattern at
                     its pitch); in classic timing a timer tick lasts a frame and
                     each end-of-sound beep is 40 ms of the tone
  --record FILE.png  record the run: its display as an animated PNG (512 x 256,
                     in the default palette's colours, a frame for every frame
                     of real time or every timer tick of classic timing, equal
                     frames merged into one of a longer delay) and its sound as
                     FILE.wav beside it, as many frames long, as --audio records
                     it
  --trace            after each instruction, write one line of hexadecimal
                     fields: its address, its opcode, V0-VF, I, SP, the delay
                     timer and the sound timer as the instruction left them; at
                     the end, the same line as --print
  --load-state FILE  after the load, start from the save state FILE (written by
                     --save-state or by Tavik for this rom) instead of the rom's
                     start; the state brings its profile, timing and register
                     delay, and the pokes apply after it; a state saved after a
                     halt exits 3 at once, without the message
  --save-state FILE  at the end, write the machine's state as a save state
  --disassemble      print the rom as instructions instead of running it: one
                     line for every 2 bytes from 0x200, its address, its bytes
                     and its instruction in the assembler's syntax (words that
                     are no instruction as "dw"); with --profile xochip
                     a first line "xochip" and XO-CHIP's instructions too,
                     "ld i, long NNNN" on one line of 4 bytes; tools/tavik_asm.py
                     assembles the listing back into the same bytes
  --info             print what the rom is instead of running it: its title,
                     authors, release date, platforms, origin, keys and
                     description from the rom database, then the profile and
                     speed that Automatic picks; a rom the database does not
                     know says so; a file that is no rom says why on stderr
                     (exit status 2)
  --help             show this help and exit
  --version          show the version and exit

A trace line reads, for 7A03 at 0x202 with VA = 5 afterwards:
  202 7A03 V 00 00 00 00 00 00 00 00 00 00 05 00 00 00 00 00 I 000 SP 0 DT 00 ST 00

Without --print and --trace nothing is written unless the rom halts. When it
halts, the screen and the summary line come first, then the message.

Example: the demo rom after 200000 steps, with keypad key 6 held for the first
100000 of them:
  tavik-headless --print --steps 200000 --key 6:1-100000 roms/tavik-demo.ch8

Exit status:
  0  the step limit was reached
  2  invalid arguments, a rom that was refused or cannot be read, a state that
     was refused, a poke outside memory, a screen, state, audio or recording
     file that cannot be written (found before the run), or output lost on
     stdout; the reason is on stderr
  3  the rom raised a critical message (an unknown opcode, a fault of a call or
     a return, the 00FD exit); its whole text, exit line included, is written
     to stdout

Profiles:
)";

} // namespace

// Each call assembles a fresh string that the caller owns, so nothing is cached or shared between
// calls.
std::string usageText() {
    std::string text = usageStart;
    // Rows come out in the table's own order, without sorting; an empty table would leave the
    // heading with nothing under it.
    for (const ProfileInfo& info : profiles) {
        // The name is made a std::string first, because + cannot join a literal to another plain
        // character pointer.
        std::string line = "  " + std::string(info.name);
        // Pads the name column to the 21 characters at which the option descriptions start:
        // "tavik" with its indent takes 7, so 14 spaces follow. As resize also shortens, a name
        // longer than 19 characters would lose its end, and one of exactly 19 would touch the
        // display name; 18 is the longest that keeps a gap.
        line.resize(21, ' ');
        // The number is the profile's default speed, the one the --ipf entry calls the profile's
        // own.
        text += line + std::string(info.displayName) + ", " + std::to_string(info.defaultTickrate) +
                " instructions per frame\n";
    }
    // The fixed block and each row end in a line break, so the text can be printed as it is,
    // without adding another.
    return text;
}
