#pragma once

#include "platform/dialogs/dialogs.h"
#include "play/details/rom_summary.h"
#include "play/play_choices.h"
#include "play/rom_database.h"
#include "presentation/palette.h"

#include <cstdint>

// The open-file dialog's preview of a rom file: the rom summary's text (play/details/rom_summary.h)
// and a picture of its first two seconds of play, run by the core under the profile that Automatic
// picks, silently and without keys, drawn in the colours it would be shown in.

// The frames of play that the preview runs, and every how many of them it keeps a picture.
inline constexpr int previewFrames = 120;
inline constexpr int previewFrameStep = 10;

// The names of the keys that play each keypad key in the key map now (input/key_state.h).
KeypadKeyNames keyMapKeyNames();

class RomFilePreviewer final : public FilePreviewer {
  public:
    // The user's settings as they stand when the dialog opens: the fallback profile that
    // Automatic runs an unknown rom on, the register delay of classic timing, the palette,
    // whether a rom's own colours replace it and the keys of the key map. Roms are looked up in the
    // bundled database, unless a test gives its own lookup.
    RomFilePreviewer(const PlaySettings& play, std::int32_t registerDelay, const Palette& palette,
                     bool useRomColors, const KeypadKeyNames& keyNames,
                     RomLookup lookup = lookupRom)
        : play_(play), registerDelay_(registerDelay), palette_(palette),
          useRomColors_(useRomColors), keyNames_(keyNames), lookup_(lookup) {}

    // 128 x 64 pixels a frame, a cell of the 64 x 32 grid taking 2 x 2 of them; turned as the
    // database turns the rom's picture (64 x 128 on its side).
    FilePreview preview(const char* path, const std::atomic<bool>& cancelled) const override;

  private:
    PlaySettings play_;
    std::int32_t registerDelay_;
    Palette palette_;
    bool useRomColors_;
    KeypadKeyNames keyNames_;
    RomLookup lookup_;
};
