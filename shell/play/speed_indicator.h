#pragma once

#include "play/speed_meter.h"

#include <cstdint>
#include <string>

struct Program;

// The speed indicator: a line in the top-left corner, over the running rom's picture, with the
// frames and instructions per second, the profile and the percentage of real time, renewed
// once a second. Hidden, it measures nothing. It keeps its own count between the passes of the
// program's rom.
class SpeedIndicator {
  public:
    // The indicator's key: shows it, or hides it.
    void toggle(Program& program);

    bool shown() const { return shown_; }

    // One pass of the running rom, in which `instructions` ran; only while the indicator shows.
    void count(Program& program, std::uint64_t instructions);

  private:
    // The picture of the rom with the line as it now reads, at once, not only with the rom's
    // next drawing.
    void showLine(Program& program, const std::string& line);

    bool shown_ = false;
    SpeedMeter meter_;
    // The pictures presented when the count last looked, and how many of them were the
    // indicator's own, which are no frames of the rom.
    std::uint64_t presentedBefore_ = 0;
    std::uint64_t ownPresents_ = 0;
};
