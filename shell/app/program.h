#pragma once

// The shell's app part: the program's entry point (main.cpp), its start-up and shutdown
// (application.h), the command line, the main loop with its frame pacer, and the Program object
// with the host that connects its machine to the window, the sound and the keys. It owns what
// the whole program keeps while it runs and hands the other parts of the shell what they use.

#include "core/machine.h"
#include "input/key_state.h"
#include "platform/window/window_mode.h"
#include "play/sha1.h"
#include "presentation/critical_message.h"
#include "presentation/display_surround.h"
#include "presentation/run_flags.h"
#include "presentation/screen_state.h"
#include "presentation/steady_frames.h"
#include "shell/app/frame_pacer.h"
#include "shell/debugger/debugger_screen.h"
#include "shell/menu/menu_state.h"
#include "shell/menu/recent_rom.h"
#include "shell/play/corner_line.h"
#include "shell/play/fast_forward.h"
#include "shell/play/kept_flags.h"
#include "shell/play/recording_key.h"
#include "shell/play/rewind.h"
#include "shell/play/rom_play.h"
#include "shell/play/speed_indicator.h"
#include "shell/settings/options_dialog.h"
#include "shell/settings/play_settings.h"
#include "shell/settings/settings.h"
#include "shell/settings/settings_store.h"

#include <cstdint>
#include <optional>

// Everything the program keeps while it runs: the one machine it runs, draws and feeds with
// keys, the flags that end emulation or the run, what the loop is doing, the user's settings
// with this run's overrides, and the menu's state. `main` makes the one program and the shell
// hands each part, and the lower layers, what it uses; a test makes a program of its own for
// each case.

// The menu shows; a rom runs; a rom is held between two instructions (nothing runs and the
// menu does not show).
enum class RunState { menu, running, paused };

struct Program {
    // Parts of it point into it (the debugger's step, the pacer's clock): it stays where it was
    // made.
    Program() = default;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    Machine machine;
    RunFlags flags;
    // The reads of the window's keys and the presses they noted for the loop.
    KeyReader keyReader;
    // The line in the corner over the running rom, which the speed indicator and the recording
    // share.
    CornerLine cornerLine;
    SpeedIndicator speedIndicator;
    DebuggerScreenState debuggerScreen{*this};
    // Reduce flicker's choice and the frames it last presented.
    SteadyFrames steadyFrames;
    // The colour around the running rom's display, the corner text and the notice over it,
    // drawn into each of its frames.
    DisplaySurround surround;
    Recording recording;
    // The clock the loop's frames are paced and timed by, the loop's pace of real-time frames,
    // and whether this pass steps back instead of running.
    SteadyFrameClock frameClock;
    FramePacer pacer{frameClock};
    bool rewindPass = false;
    // The fast-forward and rewind keys' modes, and the states of play rewind goes back through.
    FastForward fastForward{frameClock};
    Rewind rewind{frameClock};
    // The loaded rom's flag registers as their file keeps them.
    KeptFlagsFile keptFlags;
    // The menu sets `running` when a rom starts or resumes; only the loop goes back to `menu`.
    RunState runState = RunState::menu;
    Settings settings;
    // The settings as stored, and what the command line set for this run.
    PlaySettings playSettings;
    PlayOverrides playOverrides;
    // What the settings file holds as far as this program knows: a save writes only what differs.
    KnownSettingValues knownSettings;
    WindowPlace storedWindowPlace;
    OptionsDialogState optionsDialog;
    // The loaded rom's SHA-1, and the choices kept for it alone, read when it was accepted.
    std::optional<Sha1Digest> playedRom;
    std::optional<RomChoices> romChoices;
    LoadedRom loaded;
    // The loaded rom's keys and controls drive a key map of its own, kept beside its choices.
    bool romKeyMap = false;

    // The loaded rom runs on settings of its own: choices, or a key map.
    bool ownRomSettings() const { return romChoices.has_value() || romKeyMap; }
    // The highlighted menu entry, 0-5.
    std::int32_t menuSelection = 0;
    // A rom was accepted and not closed since: "Resume emulation" has something to resume.
    bool romLoaded = false;
    // The roms started go to the desktop's recently used files from a thread of its own.
    RecentRoms recentRoms;
    // What the menu keeps between its passes: the presses its event watch took, its frame.
    MenuState menu;
    // The display changed in this real-time frame, which is presented at its end
    // (presentsAtFrameEnd in program_host.h).
    bool displayChangedInFrame = false;
    // The screen drawn on: the display device and its fonts, where the display lies on it, and
    // the text overlay.
    ScreenState screen;
    // The thread that keeps a fault's message up until a key answers it, and what that key
    // ends. It draws on the screen, so it comes after it and goes before it.
    CriticalMessage criticalMessage;
};
