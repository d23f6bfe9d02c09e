/*
 * Previews a rom by running it: the file is read into memory, summarizeRom turns it into text, and
 * the same session then plays frames, some of which are kept as pictures. A failed read or a
 * refusal still returns its text, but no pictures.
 */
#include "shell/rom_preview.h"

#include "core/machine.h"
#include "core/none_host.h"
#include "core/rom.h"
#include "platform/rom_file/rom_file.h"
#include "play/play_session.h"
#include "play/rom_summary.h"

#include <memory>

namespace {

constexpr int pictureColumns = 128;
constexpr int pictureRows = 64;

std::vector<std::uint32_t> picture(const Machine& machine, const CellColors& colors) {
    std::vector<std::uint32_t> pixels(pictureColumns * pictureRows);
    const std::uint32_t columns = machine.gridColumns();
    // Needs 1 to 128 columns. With 64, scale is 2, so pixel (5, 3) shows cell (2, 1), index 1 * 64
    // + 2 = 66.
    const std::uint32_t scale = pictureColumns / columns;
    for (std::uint32_t y = 0; y < pictureRows; ++y) {
        for (std::uint32_t x = 0; x < pictureColumns; ++x) {
            const std::uint8_t cell = machine.display[(y / scale) * columns + x / scale];
            pixels[y * pictureColumns + x] = colors[cell & 3];
        }
    }
    return pixels;
}

} // namespace

FilePreview RomFilePreviewer::preview(const char* path, const std::atomic<bool>& cancelled) const {
    NoneHost host;
    const auto rom = std::make_unique<RomImage>();
    RomSummary summary;
    PlaySession session(host);
    if (!readRom(path, *rom, host, Machine::memoryCapacity)) {
        summary.refusal = host.errorBoxes.empty() ? "The file cannot be read." : host.errorBoxes[0];
    } else {
        summary = summarizeRom(session, rom->bytes, rom->size, path, play_, Machine::clockSeed());
    }
    FilePreview preview;
    preview.text = romSummaryText(summary);
    if (!summary.refusal.empty()) {
        return preview;
    }
    session.machine().registerDelay = registerDelay_;
    const CellColors colors = session.cellColors(palette_, useRomColors_);
    preview.width = pictureColumns;
    preview.height = pictureRows;
    // Counting from 1 puts each picture after a full step: a step of 4 would keep frames 4, 8 and
    // so on. Cancelling is noticed between frames and returns the pictures made so far.
    for (int frame = 1; frame <= previewFrames && !cancelled; ++frame) {
        session.runFrame();
        if (frame % previewFrameStep == 0) {
            preview.frames.push_back(picture(session.machine(), colors));
        }
    }
    return preview;
}
