/*
 * Checks a recording's two destinations before the run, then keeps picture and sound equally long.
 * The sound's sample count decides how many frames the picture gets, and the picture's frame count
 * then decides where the sound ends.
 */
#include "tools/headless/run_recording.h"

#include "platform/files/files.h"
#include "presentation/palette.h"
#include "presentation/wav_file.h"
#include "tools/headless/arguments.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace {

constexpr Palette recordedPalette = defaultPalette(defaultPixelColor);

} // namespace

std::string recordingRefused(const std::string& path, std::string& refused) {
    for (const std::string& file : {path, recordingSoundPath(path)}) {
        refused = file;
        if (std::string reason = refusedDestination(file); !reason.empty()) {
            return reason;
        }
    }
    // Set again because the loop left the sound's name here. It stays set on success too, so
    // callers must test the returned reason.
    refused = path;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // Creating a file needs write and search permission on its folder; a bare "run.png" has an
    // empty parent, meaning the current folder.
    if (::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) != 0) {
        return std::strerror(errno);
    }
    return {};
}

void recordFramesUpTo(DisplayRecording& display, const Machine& machine, std::uint64_t frames) {
    while (display.frames() < frames) {
        display.addFrame(machine, recordedPalette);
    }
}

bool finishRecording(DisplayRecording& display, SoundRecording& sound, const Machine& machine,
                     std::string& error) {
    const std::uint64_t frameSamples = SoundRecording::frameSamples;
    // A run of no frame at all (no step, or a state saved halted) still shows its display.
    const std::uint64_t frames = (sound.samples().size() + frameSamples - 1) / frameSamples;
    // Rounded up: 1000 samples give (1000 + 799) / 800 = 2 frames, and the sound then grows to
    // 1600.
    recordFramesUpTo(display, machine, std::max<std::uint64_t>(frames, 1));
    sound.extendTo(display.frames() * frameSamples);
    const std::string path = display.path();
    // The picture is finished first, so if it fails no sound file is written.
    if (!display.finish(error)) {
        error = path + ": " + error;
        return false;
    }
    const std::string soundPath = recordingSoundPath(path);
    if (const std::string refused =
            writeWavFile(soundPath, sound.samples(), SoundRecording::sampleRate);
        !refused.empty()) {
        error = soundPath + ": " + refused;
        return false;
    }
    return true;
}
