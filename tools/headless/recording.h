#pragma once

#include "core/machine.h"
#include "core/sound_pattern.h"
#include "platform/files/files.h"

#include <cstdint>
#include <vector>

// The sound of a headless run, as 16-bit mono samples at 48 kHz, for a WAV file that tests read
// pitch and pattern from. Real time records every frame: XO-CHIP's pattern or the other
// machines' tone while the sound timer runs, silence otherwise. Classic timing has no clock of
// its own: a timer tick there is one sixtieth of a second, silent but for the end-of-sound
// beeps.
class SoundRecording {
  public:
    static constexpr std::uint32_t sampleRate = 48000;
    static constexpr std::uint32_t frameSamples = sampleRate / 60;

    // One real-time frame of `machine`, sounding when `sounding`.
    void recordFrame(Machine& machine, bool sounding);

    // The end-of-sound beep at `atSample`, silence before it since the last sound.
    void recordBeep(std::uint64_t atSample);

    // Silence up to `atSample`, where the run ended.
    void extendTo(std::uint64_t atSample);

    // Writes the samples into `file` (made ready before the run) as a WAV file; false, with the
    // file's error set, when it could not be written.
    bool write(PendingFile& file) const;

    const std::vector<std::int16_t>& samples() const { return samples_; }

  private:
    // The tone of the machines without a pattern, and their beep.
    void appendTone(std::size_t count);

    std::vector<std::int16_t> samples_;
    SquareWave tone_;
};
