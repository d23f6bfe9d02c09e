/*
 * Reads a ROM, has a PlaySession summarize it, and prints the result. A failed read and a refusal
 * by the summary both end in `summary.refusal`, which alone selects stderr and status 2.
 */
#include "tools/headless/info.h"

#include "core/none_host.h"
#include "core/rom.h"
#include "platform/rom_file/rom_file.h"
#include "play/details/rom_summary.h"

#include <cstdio>
#include <memory>

int printRomInfo(const char* path) {
    NoneHost host;
    const auto rom = std::make_unique<RomImage>();
    RomSummary summary;
    if (!readRom(path, *rom, host, Machine::memoryCapacity)) {
        summary.refusal = host.errorBoxes.empty() ? "The file cannot be read." : host.errorBoxes[0];
    } else {
        PlaySession session(host);
        // The seed makes no difference to what is told.
        summary = summarizeRom(session, rom->bytes, rom->size, path, PlaySettings{}, 0);
    }
    const std::string text = romSummaryText(summary);
    if (!summary.refusal.empty()) {
        std::fprintf(stderr, "tavik-headless: %s: %s", path, text.c_str());
        return 2;
    }
    std::fputs(text.c_str(), stdout);
    // Flushing here brings buffered write errors to light, so lost output gives 2 instead of 0.
    return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 2;
}
