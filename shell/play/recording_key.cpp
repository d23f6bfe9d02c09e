/*
 * Turns the record action into two files with one base name, an animated PNG and a WAV. After each
 * pass serveKey acts on the key and, while a recording is on, adds the frames that are due; each
 * goes to the picture and the sound track together, which keeps them the same length. display_
 * alone decides whether a recording is on, and the sound calls are dropped unless it says so.
 * Finishing writes the picture first, then the sound.
 */
#include "shell/play/recording_key.h"

#include "input/key_state.h"
#include "presentation/display_frame.h"
#include "presentation/display_geometry.h"
#include "presentation/display_recording.h"
#include "presentation/sound_track.h"
#include "presentation/wav_file.h"
#include "shell/app/frame_pacer.h"
#include "shell/app/program.h"
#include "shell/menu/menu.h"
#include "shell/play/rom_play.h"
#include "shell/play/screenshot_key.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Long enough to read both paths.
constexpr std::chrono::milliseconds feedbackPause{2500};

// The first free "tavik-recording-YYYYMMDD-HHMMSS[-N].png" of the folder, by the local time.
std::string newRecordingPath(const std::string& folder) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // A name is free only when neither its picture nor its sound exists. The first try has no
    // number; a second recording in the same second gets "-2", the next "-3". A check that fails
    // counts as not existing, so it ends the loop.
    for (int copy = 1;; ++copy) {
        const std::string base =
            folder + "/tavik-recording-" + stamp + (copy == 1 ? "" : "-" + std::to_string(copy));
        std::error_code ignored;
        if (!std::filesystem::exists(base + ".png", ignored) &&
            !std::filesystem::exists(base + ".wav", ignored)) {
            return base + ".png";
        }
    }
}

std::string soundPath(const std::string& picturePath) {
    return std::filesystem::path(picturePath).replace_extension(".wav").string();
}

void tell(Program& program, const std::string& text, bool onScreen) {
    if (onScreen) {
        showFeedback(program, text.c_str(), feedbackPause);
    } else {
        std::fprintf(stderr, "tavik: %s\n", text.c_str());
    }
}

} // namespace

void Recording::start(Program& program) {
    const std::string folder = screenshotFolder();
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    std::string error;
    if (!display_->start(newRecordingPath(folder), program.screen.geometry.quarterTurns, error)) {
        tell(program, "The recording could not start: " + error + ".", true);
        return;
    }
    // Reached only once the picture has started: a refused start leaves the track and the corner
    // as they were.
    sound_ = SoundTrack{};
    // Tone changes are dropped while nothing records, so a tone already sounding is handed to the
    // new track here.
    sound_.setTone(program.machine.toneOn);
    // Due at once: serveKey goes on after start and records the first classic frame in the same
    // pass.
    nextClassicFrame_ = Clock::now();
    program.cornerLine.setRecording(true, program.surround.cornerText);
    if (!program.cornerLine.showsSpeedLine()) {
        // At once, not only with the rom's next drawing.
        showDisplay(program.screen, program.machine, shownPalette(program), program.surround);
    }
}

void Recording::recordFrame(Program& program) {
    display_->addFrame(program.machine.state(), shownPalette(program));
    sound_.addFrame();
}

void Recording::serveKey(Program& program) {
    if (program.keyReader.takeRomActionPress(RomAction::record)) {
        if (display_->recording()) {
            finish(program, true);
            program.machine.host->renderFrame(program.machine);
            return;
        }
        start(program);
    }
    if (!display_->recording() || program.machine.halted) {
        return;
    }
    if (program.machine.timing == Timing::realTime) {
        recordFrame(program);
        return;
    }
    // Catches up with the clock: if the due time lies two and a half periods back, the same
    // display is recorded three times and the next frame is due half a period from now. Adding the
    // period, not restarting from now, keeps late passes from slowing the recording.
    for (const Clock::time_point now = Clock::now(); nextClassicFrame_ <= now;
         nextClassicFrame_ += framePeriod) {
        recordFrame(program);
    }
}

bool Recording::on() const {
    return display_->recording();
}

void Recording::finish(Program& program, bool onScreen) {
    if (!display_->recording()) {
        return;
    }
    // Done before the files are written, so the corner stops saying so even when writing fails.
    program.cornerLine.setRecording(false, program.surround.cornerText);
    const std::string picture = display_->path();
    std::string error;
    if (!display_->finish(error)) {
        tell(program, "The recording could not be written: " + error + ".", onScreen);
        return;
    }
    const std::string audio = soundPath(picture);
    // An empty string means the sound was written; otherwise the picture is already on disk, so
    // the message still names it.
    if (const std::string refused = writeWavFile(audio, sound_.samples(), SoundTrack::sampleRate);
        !refused.empty()) {
        tell(program,
             "The recording's sound could not be written: " + refused + ".\nIts picture is " +
                 picture,
             onScreen);
        return;
    }
    tell(program, "Recording written to\n" + picture + "\nand " + audio, onScreen);
}

void Recording::beep() {
    if (display_->recording()) {
        sound_.beep();
    }
}

void Recording::setTone(bool tone) {
    if (display_->recording()) {
        sound_.setTone(tone);
    }
}

void Recording::patternFrame(const std::int16_t* samples) {
    if (display_->recording()) {
        sound_.patternFrame(samples);
    }
}
