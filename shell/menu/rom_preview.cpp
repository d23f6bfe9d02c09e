/*
 * Reads and summarizes a rom file, then runs it in a session and turns some of its frames into
 * pictures. The host, rom image and session live for one preview() call. A refused rom yields its
 * text alone, without pictures.
 */
#include "shell/menu/rom_preview.h"

#include "core/machine.h"
#include "core/none_host.h"
#include "core/rom.h"
#include "input/key_state.h"
#include "platform/rom_file/rom_file.h"
#include "play/details/rom_summary.h"
#include "play/play_session.h"
#include "presentation/cell_grid.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

// The large grid's columns: a cell of the 64 x 32 grid takes 2 x 2 pixels of the picture.
constexpr std::uint32_t pictureColumns = 128;

struct Picture {
    std::uint32_t width;
    std::uint32_t height;
    std::vector<std::uint32_t> pixels;
};

Picture picture(const Machine& machine, const CellColors& colors, int quarterTurns) {
    // The grid may point into this buffer, so the pixels are filled before the function returns.
    std::uint8_t turnedCells[MachineState::displayCells];
    const CellGrid grid = turnGrid({machine.display, machine.gridColumns(), machine.gridRows()},
                                   quarterTurns, turnedCells);
    // Taken from the unturned grid: 64 columns give 2, 128 give 1. A 64 x 32 grid turned once is
    // 32 x 64 cells, so its picture is 64 x 128.
    const std::uint32_t scale = pictureColumns / machine.gridColumns();
    Picture shown{grid.columns * scale, grid.rows * scale, {}};
    shown.pixels.resize(static_cast<std::size_t>(shown.width) * shown.height);
    for (std::uint32_t y = 0; y < shown.height; ++y) {
        for (std::uint32_t x = 0; x < shown.width; ++x) {
            const std::uint8_t cell = grid.cells[(y / scale) * grid.columns + x / scale];
            // The mask keeps the index within 0 to 3: a cell of 5 would read color 1.
            shown.pixels[y * shown.width + x] = colors[cell & 3];
        }
    }
    return shown;
}

} // namespace

KeypadKeyNames keyMapKeyNames() {
    KeypadKeyNames names;
    for (std::size_t key = 0; key < names.size(); ++key) {
        names[key] = keypadKeyName(static_cast<int>(key));
    }
    return names;
}

FilePreview RomFilePreviewer::preview(const char* path, const std::atomic<bool>& cancelled) const {
    NoneHost host;
    const auto rom = std::make_unique<RomImage>();
    RomSummary summary;
    PlaySession session(host, lookup_);
    if (!readRom(path, *rom, host, Machine::memoryCapacity)) {
        summary.refusal = host.errorBoxes.empty() ? "The file cannot be read." : host.errorBoxes[0];
    } else {
        summary = summarizeRom(session, rom->bytes, rom->size, path, play_, Machine::clockSeed());
    }
    FilePreview preview;
    preview.text = romSummaryText(summary, keyNames_);
    // Covers a failed read as well as a refusal in the summary.
    if (!summary.refusal.empty()) {
        return preview;
    }
    session.machine().registerDelay = registerDelay_;
    const CellColors colors = session.cellColors(palette_, useRomColors_);
    // Counting from 1 puts the first picture after a full step: with a step of 3, frames 3 and 6
    // are kept. Cancelling is noticed between frames and returns the pictures made so far.
    for (int frame = 1; frame <= previewFrames && !cancelled; ++frame) {
        session.runFrame();
        if (frame % previewFrameStep == 0) {
            Picture shown = picture(session.machine(), colors, session.play().quarterTurns);
            preview.width = static_cast<int>(shown.width);
            preview.height = static_cast<int>(shown.height);
            preview.frames.push_back(std::move(shown.pixels));
        }
    }
    return preview;
}
