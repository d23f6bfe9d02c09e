#pragma once

#include "platform/dialogs/template_dialog.h"

#include <cstdint>

// The colour chooser's 16 custom colours (0x00BBGGRR), none made at start (every slot
// noCustomColor), kept for the whole run and never stored.
extern std::uint32_t customColors[16];

// Runs the Options dialog modally over the main window and returns when it is closed.
void showOptionsDialog();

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
bool optionsDialogProc(DialogWindow& dialog, DialogMessage& message);
