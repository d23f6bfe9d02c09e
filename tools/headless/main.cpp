// tavik-headless: runs a rom on the emulation core without a window, for automated tests and
// rom authors.

#include "core/machine.h"
#include "core/rom.h"
#include "platform/rom_file/rom_file.h"
#include "play/rom_play.h"
#include "tools/headless/arguments.h"
#include "tools/headless/host.h"
#include "tools/headless/info.h"
#include "tools/headless/output.h"
#include "tools/headless/output_file.h"
#include "tools/headless/run_recording.h"
#include "tools/headless/runner.h"
#include "tools/headless/state_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace {

constexpr int exitSuccess = 0;
constexpr int exitFailure = 2;
constexpr int exitCritical = 3;

// An output file that could not be written: `error` is the errno of the write, or 0 when
// `reason` already says why.
void reportFailure(const std::string& path, int error, const std::string& reason) {
    std::fprintf(stderr, "tavik-headless: cannot write %s: %s\n", path.c_str(),
                 error != 0 ? std::strerror(error) : reason.c_str());
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    switch (parseArguments(argc, argv, options, error)) {
    case ParseResult::help:
        std::fputs(usageText().c_str(), stdout);
        return exitSuccess;
    case ParseResult::version:
        std::printf("tavik-headless %s\n", TAVIK_VERSION);
        return exitSuccess;
    case ParseResult::invalid:
        std::fprintf(stderr, "tavik-headless: %s\nTry 'tavik-headless --help'.\n", error.c_str());
        return exitFailure;
    case ParseResult::run:
        break;
    }
    if (options.info) {
        return printRomInfo(options.romPath.c_str());
    }

    // The output files are made ready before the run and put in place after it (see
    // output_file.h).
    std::unique_ptr<PendingFile> screenFile;
    std::unique_ptr<PendingFile> stateFile;
    std::unique_ptr<PendingFile> audioFile;
    for (auto [file, path] : {std::pair{&screenFile, &options.screenPath},
                              std::pair{&stateFile, &options.saveStatePath},
                              std::pair{&audioFile, &options.audioPath}}) {
        if (!path->empty()) {
            *file = prepareOutputFile(*path, error);
            if (*file == nullptr) {
                std::fprintf(stderr, "tavik-headless: cannot write %s: %s\n", path->c_str(),
                             error.c_str());
                return exitFailure;
            }
        }
    }

    // Traces run to millions of lines: a large buffer keeps the writes from slowing the core.
    static char outputBuffer[1 << 16];
    std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);

    HeadlessHost host(options.keys);
    if (options.disassemble) {
        RomImage rom;
        if (!readRom(options.romPath.c_str(), rom, host, profileInfo(options.profile).memorySize)) {
            return exitFailure; // the reason is already on stderr
        }
        printDisassembly(stdout, rom, profileInfo(options.profile).xoChip);
        return std::fflush(stdout) == 0 ? exitSuccess : exitFailure;
    }
    // On the heap: a machine holds XO-CHIP's 64 KiB of memory.
    const auto machinePointer = std::make_unique<Machine>(host);
    Machine& machine = *machinePointer;
    machine.registerDelay = options.registerDelay;
    // The command line's profile, as it runs on its own (the rom database is not asked).
    RomPlay play;
    play.profile = options.profile;
    play.quirks = quirksOf(options.profile);
    play.fonts = profileInfo(options.profile).fonts;
    play.timing = options.realTime ? Timing::realTime : Timing::classic;
    play.instructionsPerFrame = clampInstructionsPerFrame(
        options.instructionsPerFrame != 0 ? options.instructionsPerFrame
                                          : profileInfo(options.profile).defaultTickrate);
    machine.timing = play.timing;
    const auto rom = std::make_unique<RomImage>();
    if (!readRom(options.romPath.c_str(), *rom, host, Machine::memoryCapacity)) {
        return exitFailure; // the reason is already on stderr
    }
    if (const char* refusal = loadRomForPlay(machine, rom->bytes, rom->size, play,
                                             options.seed.value_or(Machine::clockSeed()))) {
        host.showErrorBox(refusal);
        return exitFailure;
    }
    // The SHA-1 that a state carries, of the rom as loaded.
    const Sha1Digest romDigest = sha1Of(rom->bytes, rom->size);
    // The state runs as it was saved: its profile, quirks, timing, register delay and
    // instructions per frame replace those of the command line (but for an --ipf given), and the
    // run takes them from the machine.
    if (!options.loadStatePath.empty()) {
        std::string reason;
        std::optional<StatePlay> statePlay;
        if (!loadStateFile(options.loadStatePath.c_str(), romDigest, machine, statePlay, reason)) {
            std::fprintf(stderr, "tavik-headless: cannot load state %s: %s\n",
                         options.loadStatePath.c_str(), reason.c_str());
            return exitFailure;
        }
        if (options.instructionsPerFrame == 0) {
            play.instructionsPerFrame = statePlay ? statePlay->instructionsPerFrame
                                                  : profileInfo(machine.profile).defaultTickrate;
        }
        if (statePlay) {
            play.quarterTurns = statePlay->quarterTurns;
        }
    }
    if (const std::string outside = pokeOutsideMemory(options.pokes, machine.profile);
        !outside.empty()) {
        std::fprintf(stderr, "tavik-headless: %s\n", outside.c_str());
        return exitFailure;
    }
    for (const Poke& poke : options.pokes) {
        machine.memory[poke.address] = poke.value;
    }

    DisplayRecording display;
    if (!options.recordPath.empty()) {
        std::string refused;
        std::string reason = recordingRefused(options.recordPath, refused);
        if (!reason.empty() || !display.start(options.recordPath, 0, reason)) {
            reportFailure(refused, 0, reason);
            return exitFailure;
        }
        host.display = &display;
    }
    SoundRecording recording;
    const bool soundRecorded = audioFile != nullptr || display.recording();
    const RunResult result = runMachine(machine, host, options, play.instructionsPerFrame,
                                        soundRecorded ? &recording : nullptr);
    if (audioFile != nullptr &&
        !(recording.write(*audioFile) && finishOutputFile(*audioFile, error))) {
        reportFailure(options.audioPath, audioFile->error(), error);
        return exitFailure;
    }
    if (display.recording()) {
        std::string reason;
        if (!finishRecording(display, recording, machine, reason)) {
            std::fprintf(stderr, "tavik-headless: cannot write %s\n", reason.c_str());
            return exitFailure;
        }
    }
    if (options.print) {
        printScreen(stdout, machine);
    }
    if (options.print || options.trace) {
        std::printf("Steps: %llu, beeps: %llu\n", static_cast<unsigned long long>(result.steps),
                    static_cast<unsigned long long>(result.beeps));
    }
    if (screenFile != nullptr &&
        !(writeScreenImage(*screenFile, machine) && finishOutputFile(*screenFile, error))) {
        reportFailure(options.screenPath, screenFile->error(), error);
        return exitFailure;
    }
    if (stateFile != nullptr &&
        !(writeStateFile(*stateFile, machine, romDigest,
                         StatePlay{play.instructionsPerFrame, play.quarterTurns}) &&
          finishOutputFile(*stateFile, error))) {
        reportFailure(options.saveStatePath, stateFile->error(), error);
        return exitFailure;
    }
    // A state saved after the halt starts halted: its message was shown by the run that saved
    // it, and is no part of the state.
    if (result.halted && !host.shownMessage().empty()) {
        std::printf("%s\n", host.shownMessage().c_str());
    }
    // A full disk or a closed pipe loses the output: that is a failure, not a finished run.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        reportFailure("standard output", errno != 0 ? errno : EIO, {});
        return exitFailure;
    }
    return result.halted ? exitCritical : exitSuccess;
}
