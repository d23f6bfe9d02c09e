/*
 * Builds an animated PNG in two parts. Each new picture is compressed and held back while equal
 * frames only raise its count, because the chunk that gives its delay comes before its pixels.
 * Once a different frame arrives, the held one goes into a temporary body file. The frame count
 * and the palette stand ahead of the pictures in the finished file but are known only at the end,
 * so finish makes the head last and copies the body in behind it. Frames count only between start
 * and finish; outside that, addFrame does nothing and finish reports an error.
 */
#include "presentation/display_recording.h"

#include "platform/files/files.h"
#include "presentation/cell_grid.h"
#include "presentation/png_chunks.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <zlib.h>

namespace {

constexpr int largeGridColumns = 128;
constexpr int largeGridRows = 64;
// A pixel is one byte in the picture, so an index cannot go beyond 255.
constexpr std::size_t paletteEntries = 256;
// A frame's delay is a 16-bit count of sixtieths: a longer run of equal frames is stored as
// several.
constexpr std::uint32_t longestDelay = 0xFFFF;

// The frame control chunk's data: the frame covers the whole picture, shows for `sixtieths`,
// and replaces what was there (no disposal, no blending).
std::vector<std::uint8_t> frameControl(std::uint32_t sequence, int width, int height,
                                       std::uint32_t sixtieths) {
    std::vector<std::uint8_t> data;
    appendU32(data, sequence);
    appendU32(data, static_cast<std::uint32_t>(width));
    appendU32(data, static_cast<std::uint32_t>(height));
    // The frame's x and y offsets in the picture, zero because each frame covers it whole.
    appendU32(data, 0);
    appendU32(data, 0);
    // The delay is a fraction of a second, numerator then denominator: 30 repeats give 30/60, half
    // a second. The cast loses nothing because addFrame stops counting at longestDelay.
    appendU16(data, static_cast<std::uint16_t>(sixtieths));
    appendU16(data, DisplayRecording::framesPerSecond);
    data.push_back(0);
    data.push_back(0);
    return data;
}

// A view, not a copy: it holds only as long as `bytes` lives and keeps its size.
std::string_view asText(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// `head`, then every byte of `body` from its start, then `tail`.
bool writeWhole(PendingFile& file, const std::vector<std::uint8_t>& head, std::FILE* body,
                const std::vector<std::uint8_t>& tail) {
    // The body was being written until now: the flush brings out what stdio still buffers and
    // reports a failure to do so, and the seek lets the same stream be read from its start.
    if (!file.write(asText(head)) || std::fflush(body) != 0 || std::fseek(body, 0, SEEK_SET) != 0) {
        return false;
    }
    char buffer[1 << 16];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, body)) {
        if (!file.write({buffer, got})) {
            return false;
        }
    }
    // fread gives 0 at the end of the file as well as on an error; only ferror tells a whole copy
    // from a broken one.
    return std::ferror(body) == 0 && file.write(asText(tail));
}

} // namespace

DisplayRecording::~DisplayRecording() {
    // A recording that was never finished is dropped here: closing a tmpfile also deletes it, and
    // nothing has been written at path_.
    if (body_ != nullptr) {
        std::fclose(body_);
    }
}

bool DisplayRecording::start(const std::string& path, int quarterTurns, std::string& error) {
    // Starting again while a recording runs discards the running one.
    if (body_ != nullptr) {
        std::fclose(body_);
    }
    failed_ = false;
    error_ = 0;
    colours_.clear();
    lastCells_.clear();
    pendingRepeats_ = 0;
    storedFrames_ = 0;
    sequence_ = 0;
    frames_ = 0;
    body_ = std::tmpfile();
    if (body_ == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    path_ = path;
    // Keeps the turn in 0-3, so 5 becomes 1 and -1 becomes 3. An odd turn swaps the sides, 512 x
    // 256 becoming 256 x 512.
    quarterTurns_ = quarterTurns & 3;
    const bool turned = quarterTurns_ % 2 != 0;
    width_ = (turned ? largeGridRows : largeGridColumns) * largeGridCellPixels;
    height_ = (turned ? largeGridColumns : largeGridRows) * largeGridCellPixels;
    return true;
}

std::uint8_t DisplayRecording::colourIndex(std::uint32_t colour) {
    // Drops the alpha byte, which the palette chunk has no place for, so that colours differing
    // only in alpha share an entry.
    colour &= 0xFFFFFF;
    const auto found = std::find(colours_.begin(), colours_.end(), colour);
    if (found != colours_.end()) {
        return static_cast<std::uint8_t>(found - colours_.begin());
    }
    // A recording that went through all 256 entries shows any further colour as the last.
    if (colours_.size() == paletteEntries) {
        return static_cast<std::uint8_t>(paletteEntries - 1);
    }
    // Entries are only ever appended during a recording: pictures already in the body refer to
    // them by index, so reordering or removing one would recolour earlier frames.
    colours_.push_back(colour);
    return static_cast<std::uint8_t>(colours_.size() - 1);
}

void DisplayRecording::addFrame(const MachineState& state, const Palette& palette) {
    if (body_ == nullptr) {
        return;
    }
    ++frames_;
    std::uint8_t turned[MachineState::displayCells];
    const CellGrid grid =
        turnGrid({state.display, state.gridColumns(), state.gridRows()}, quarterTurns_, turned);
    std::uint8_t entries[std::tuple_size_v<Palette>];
    // Each palette value gets its entry before the comparison below, whether or not a cell shows
    // it. Comparing entries instead of cell values makes a palette change count as a new picture,
    // even when no cell changed.
    for (std::size_t value = 0; value < palette.size(); ++value) {
        entries[value] = colourIndex(palette[value]);
    }
    // The count differs between the modes (2048 or 8192 cells), so the first frame after a mode
    // change is never taken for a repeat.
    const std::size_t cellCount = grid.columns * grid.rows;
    // Most displayed frames repeat the one before: compared cell by cell, they cost no picture.
    bool same = pendingRepeats_ > 0 && lastCells_.size() == cellCount;
    for (std::size_t k = 0; same && k < cellCount; ++k) {
        same = lastCells_[k] == entries[grid.cells[k] & 3];
    }
    // At 65535 repeats, about 18 minutes, an equal frame falls through and is stored as a new
    // picture with its own count.
    if (same && pendingRepeats_ < longestDelay) {
        ++pendingRepeats_;
        return;
    }
    // Must come before pending_ and pendingRepeats_ are overwritten below, as they still describe
    // the previous picture.
    storePending();
    lastCells_.resize(cellCount);
    for (std::size_t k = 0; k < cellCount; ++k) {
        lastCells_[k] = entries[grid.cells[k] & 3];
    }
    // Each row: the filter byte (0, none), then one palette entry a pixel. A row of cells is
    // drawn once and copied to the cell's other pixel rows.
    const int cellPixels = width_ / static_cast<int>(grid.columns);
    const std::size_t rowBytes = 1 + static_cast<std::size_t>(width_);
    // Filling with zeros also sets the filter byte of each row. In the 64 x 32 mode, unturned, a
    // row is 513 bytes and a cell 8 pixels, so cell row 1 starts at byte 513 * 8 = 4104.
    rows_.assign(rowBytes * static_cast<std::size_t>(height_), 0);
    for (std::size_t cellRow = 0; cellRow < grid.rows; ++cellRow) {
        std::uint8_t* first = rows_.data() + rowBytes * cellRow * cellPixels;
        for (std::size_t column = 0; column < grid.columns; ++column) {
            std::memset(first + 1 + column * cellPixels,
                        lastCells_[cellRow * grid.columns + column],
                        static_cast<std::size_t>(cellPixels));
        }
        for (int copy = 1; copy < cellPixels; ++copy) {
            std::memcpy(first + rowBytes * copy, first, rowBytes);
        }
    }
    // compressBound gives the largest size the result can have. compress2 takes packedSize as the
    // room available and leaves the size used in it, to which the buffer is then cut.
    uLongf packedSize = compressBound(static_cast<uLong>(rows_.size()));
    pending_.resize(packedSize);
    compress2(pending_.data(), &packedSize, rows_.data(), static_cast<uLong>(rows_.size()),
              Z_BEST_SPEED);
    pending_.resize(packedSize);
    // The count includes this frame itself; 0 means that no frame is held.
    pendingRepeats_ = 1;
}

void DisplayRecording::writeBody(const std::vector<std::uint8_t>& bytes) {
    // After the first failure nothing more is written, so error_ keeps the cause of that one until
    // finish reports it.
    if (!failed_ && std::fwrite(bytes.data(), 1, bytes.size(), body_) != bytes.size()) {
        failed_ = true;
        error_ = errno;
    }
}

void DisplayRecording::storePending() {
    if (pendingRepeats_ == 0) {
        return;
    }
    std::vector<std::uint8_t> chunks;
    // Control and data chunks share one run of sequence numbers, while IDAT carries none: the
    // first frame uses 0, the second 1 and 2, the third 3 and 4.
    appendChunk(chunks, "fcTL", frameControl(sequence_++, width_, height_, pendingRepeats_));
    if (storedFrames_ == 0) {
        // The first frame is the picture that viewers without animation show.
        appendChunk(chunks, "IDAT", pending_);
    } else {
        // An fdAT chunk holds the same compressed data as IDAT would, with its sequence number in
        // front.
        std::vector<std::uint8_t> data;
        data.reserve(4 + pending_.size());
        appendU32(data, sequence_++);
        data.insert(data.end(), pending_.begin(), pending_.end());
        appendChunk(chunks, "fdAT", data);
    }
    writeBody(chunks);
    ++storedFrames_;
    pendingRepeats_ = 0;
}

bool DisplayRecording::finish(std::string& error) {
    if (body_ == nullptr) {
        error = "nothing was recorded";
        return false;
    }
    // The last picture is still held back, as no different frame came to push it out. This also
    // settles storedFrames_, which the head needs.
    storePending();
    std::vector<std::uint8_t> head(std::begin(pngSignature), std::end(pngSignature));
    std::vector<std::uint8_t> header;
    appendU32(header, static_cast<std::uint32_t>(width_));
    appendU32(header, static_cast<std::uint32_t>(height_));
    // 8 bits a pixel, colour type 3 (palette entries), deflate, the adaptive filters, no
    // interlace.
    header.insert(header.end(), {8, 3, 0, 0, 0});
    appendChunk(head, "IHDR", header);
    std::vector<std::uint8_t> control;
    appendU32(control, storedFrames_);
    appendU32(control, 0); // played in a loop
    appendChunk(head, "acTL", control);
    std::vector<std::uint8_t> entries;
    // A palette chunk needs at least one entry, so black stands in when no colour was met. Each
    // colour is split into red, green and blue bytes: 0x112233 gives 0x11, 0x22, 0x33.
    for (const std::uint32_t colour : colours_.empty() ? std::vector<std::uint32_t>{0} : colours_) {
        entries.insert(entries.end(),
                       {static_cast<std::uint8_t>(colour >> 16),
                        static_cast<std::uint8_t>(colour >> 8), static_cast<std::uint8_t>(colour)});
    }
    appendChunk(head, "PLTE", entries);
    std::vector<std::uint8_t> tail;
    appendChunk(tail, "IEND", {});

    bool written = !failed_ && storedFrames_ > 0;
    // Tested first: a recording started and finished without a frame has no write error to report.
    if (storedFrames_ == 0) {
        error = "no frame was recorded";
    } else if (failed_) {
        error = std::strerror(error_);
    } else if (std::string refused = writeWholeFile(
                   path_, 0644,
                   [&](PendingFile& file) { return writeWhole(file, head, body_, tail); });
               !refused.empty()) {
        error = refused;
        written = false;
    }
    // Closing deletes the temporary file, and the null pointer makes recording() false, whether or
    // not the file was written. path() and frames() keep their values until the next start.
    std::fclose(body_);
    body_ = nullptr;
    return written;
}
