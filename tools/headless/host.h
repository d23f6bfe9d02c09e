#pragma once

#include "core/none_host.h"
#include "tools/headless/key_schedule.h"
#include "tools/headless/recording.h"
#include "tools/headless/run_recording.h"

#include <string>

// The runner's host: records what the machine asked, as the none host does, sends error boxes
// to stderr and drives the keypad from the --key holds.
class HeadlessHost final : public NoneHost {
  public:
    explicit HeadlessHost(std::vector<KeyHold> holds) : keySchedule_(std::move(holds)) {}

    // Refused and unreadable roms: the reason goes to stderr, and the runner exits with 2.
    void showErrorBox(const char* text) override;

    // Brings the keys to the state of the next step, the one after `stepsRun`.
    void refreshKeys(Machine& machine) override;

    // The text of the last message the machine showed, with the closing line of a halting one;
    // empty when none was shown.
    std::string shownMessage() const;

    // The steps that may run on the keys of the last refresh before they change.
    std::uint64_t stepsOnTheseKeys() const { return keySchedule_.nextChange() - (stepsRun + 1); }

    // Real time: each frame's sound goes into `recording` when there is one, its display into
    // `display`.
    void frameSound(Machine& machine, bool sounding) override;

    // The steps run so far; the runner counts them.
    std::uint64_t stepsRun = 0;
    SoundRecording* recording = nullptr;
    // Real time: each frame's display goes into `display` when there is one.
    DisplayRecording* display = nullptr;

  private:
    KeySchedule keySchedule_;
};
