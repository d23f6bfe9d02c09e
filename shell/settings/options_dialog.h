#pragma once

#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/template_dialog.h"
#include "play/rom_choices.h"
#include "presentation/palette.h"

#include <cstdint>
#include <optional>

struct Program;

// What the Options dialog keeps, which the program holds: the colour chooser's 16 custom colours
// (0x00BBGGRR), none made at start (every slot noCustomColor), kept for the whole run and never
// stored; and, while the dialog shows, whether the user moved the slider since it opened (a
// delay outside the slider's range, set by hand, is kept unless the slider was moved) and what
// it opened with.
struct OptionsDialogState {
    std::uint32_t customColors[16] = {noCustomColor, noCustomColor, noCustomColor, noCustomColor,
                                      noCustomColor, noCustomColor, noCustomColor, noCustomColor,
                                      noCustomColor, noCustomColor, noCustomColor, noCustomColor,
                                      noCustomColor, noCustomColor, noCustomColor, noCustomColor};
    bool sliderMoved = false;
    // The loaded rom's own choices as the dialog opened, and the palette of all roms then.
    // While the dialog shows a rom's own colours, they stand in the palette's place (the
    // buttons and the preview change the palette), and the palette for all roms waits here.
    struct OpenedWith {
        std::optional<RomChoices> romChoices;
        Palette allRoms{};
        std::optional<Palette> ownColors;
    } openedWith;
};

// Runs the Options dialog modally over the main window and returns when it is closed.
void showOptionsDialog(Program& program);

// The dialog's procedure. The slider runs from 0 to 40 and the text beside it shows the true
// delay, even one the slider has to show at an end. A confirmed colour takes effect at once;
// OK stores the slider's delay (the delay as it was when the slider was not moved) and the
// colour and makes the delay current; Cancel and the close box leave the delay as it was. The
// timing, instructions per frame, profile and fallback profile show what is in effect, the
// command line's choices included; OK makes them current and stores them with the rest in one
// write (only those that changed), except a command-line choice left as it was, which holds
// for the run and leaves the stored value alone. Instructions per frame is a number from 1 to
// 10000 unless Automatic is checked, which greys the number out. Enter and Escape alone do not
// end the dialog.
//
// While a rom is loaded, "Settings for" chooses where the timing, instructions per frame,
// profile and the four colours go: "All roms" (the settings file) or "This rom only" (the rom's
// own file, rom_choices_store.h), which the dialog opens with for a rom that has settings of its
// own, and shows them. OK for "This rom only" makes every one of them, and the key map in
// effect, the rom's own and leaves the settings for all roms as they were; OK for "All roms"
// stores the ones the user changed for every rom, and the rom gives up its own choice of each of
// them (its key map stays). "Use the database's
// settings for this rom" removes the rom's own choices at once and shows the settings for all
// roms. Cancel gives the rom its own colours back.
// `context` is the Program whose settings the dialog shows and changes.
bool optionsDialogProc(DialogWindow& dialog, DialogMessage& message, void* context);
