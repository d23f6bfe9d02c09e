#pragma once

#include "core/machine_state.h"
#include "presentation/palette.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// A recording of the emulated display as an animated PNG: one frame for every displayed frame
// (60 a second), each in the colours the palette gave it then, a run of equal frames stored
// once with a longer delay. The picture is 512 x 256 pixels in both modes (cells of 8 pixels in
// 64 x 32, of 4 in 128 x 64), turned as the screen turns a rom that asks for it. Colours are
// indexed: each colour that any frame shows takes a palette entry (at most 256).
//
// The frames go into an unnamed temporary file as they come, so that a long recording costs no
// memory; finish writes the whole file at its path in one step (a temporary file beside it,
// then a rename), so that the path never holds a part of a recording, and, as for every file of
// Tavik's, never through a symbolic link nor in place of one.
class DisplayRecording {
  public:
    // Pixels of a cell in the 128 x 64 mode; twice as many in the 64 x 32 mode.
    static constexpr int largeGridCellPixels = 4;
    static constexpr int framesPerSecond = 60;

    DisplayRecording() = default;
    ~DisplayRecording();
    DisplayRecording(const DisplayRecording&) = delete;
    DisplayRecording& operator=(const DisplayRecording&) = delete;

    // Starts a recording for `path`, the display turned by `quarterTurns` clockwise quarter
    // turns. False, with `error` set, when no temporary file could be made.
    bool start(const std::string& path, int quarterTurns, std::string& error);

    // One displayed frame: the display in view of `state`, each cell in the colour `palette`
    // gives its value.
    void addFrame(const MachineState& state, const Palette& palette);

    // Writes the file. False, with `error` set, when it could not be written: nothing then
    // stands at the path that was not there before. The recording has ended either way.
    bool finish(std::string& error);

    bool recording() const { return body_ != nullptr; }
    // The displayed frames recorded so far, repeats included.
    std::uint64_t frames() const { return frames_; }
    const std::string& path() const { return path_; }

  private:
    // The colour's palette entry, added when new.
    std::uint8_t colourIndex(std::uint32_t colour);
    // Writes the frame held back, its delay now known, into the body.
    void storePending();
    void writeBody(const std::vector<std::uint8_t>& bytes);

    std::string path_;
    int quarterTurns_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::FILE* body_ = nullptr;
    bool failed_ = false;
    int error_ = 0;
    std::vector<std::uint32_t> colours_;
    // The last frame as palette entries a cell, to tell a repeat; its compressed picture and
    // how many displayed frames it stands for, written once the next different frame comes.
    std::vector<std::uint8_t> lastCells_;
    std::vector<std::uint8_t> pending_;
    std::uint32_t pendingRepeats_ = 0;
    std::uint32_t storedFrames_ = 0;
    std::uint32_t sequence_ = 0; // the next animation chunk's number
    std::uint64_t frames_ = 0;
    std::vector<std::uint8_t> rows_; // the picture's filtered rows, kept between frames
};
