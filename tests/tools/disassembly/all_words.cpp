// Writes the disassembly of every 16-bit word, one line each, in the order of the words, for the
// round trip through the assembler (round_trip_test.py). With --xochip on a machine with
// XO-CHIP's instructions, F000 followed by the word 0xBEEF.
#include "core/disassembler.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const bool xoChip = argc > 1 && std::strcmp(argv[1], "--xochip") == 0;
    for (unsigned word = 0; word <= 0xFFFF; ++word) {
        const auto opcode = static_cast<std::uint16_t>(word);
        const std::string line = xoChip ? disassemble(opcode, true, 0xBEEF) : disassemble(opcode);
        std::printf("%s\n", line.c_str());
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
