#pragma once

#include "core/profile.h"
#include "libretro/frontend.h"
#include "libretro/picture.h"
#include "play/play_choices.h"
#include "presentation/palette.h"

#include <array>
#include <cstdint>
#include <libretro.h>
#include <optional>
#include <string>
#include <vector>

// The core's options in the front end's menu, and what the player chose in them.

// The colour schemes the player can choose besides the rom's own.
enum class ColorScheme : std::uint8_t { rom, tavik, green, amber, white };

// The palette of `scheme`; the rom's own scheme is Tavik's where the rom names no colours.
Palette schemePalette(ColorScheme scheme);

struct CoreChoices {
    std::optional<Profile> profile;          // nothing: Automatic
    std::optional<int> instructionsPerFrame; // nothing: Automatic
    ColorScheme colors = ColorScheme::rom;
    FlickerReduction flicker = FlickerReduction::off;
    // A border round the picture in the rom's buzzer colour while its sound plays, its silence
    // colour otherwise, for a rom whose database entry names them.
    bool buzzerBorder = false;

    friend bool operator==(const CoreChoices&, const CoreChoices&) = default;
};

// How the play layer plays a rom as `choices` say: always in real time, the frames' 60 a
// second, with Automatic's fallback, Tavik's own machine, and the flag registers kept.
PlaySettings playSettings(const CoreChoices& choices);

// The options' definitions, kept for as long as the front end may read them: profile and
// instructions per frame under "Machine", colours, reduce flicker and the buzzer colour under
// "Picture".
class CoreOptions {
  public:
    CoreOptions();

    // Declares the options: as version 2 with their categories where the front end has it,
    // else as the plain variables of the first interface (the first value the default).
    void declare(const Frontend& frontend);

    // What the front end holds for each option now; an option it does not answer, or answers
    // with a value not listed, keeps its default.
    CoreChoices read(const Frontend& frontend) const;

    // The keys, for the front end's variable calls.
    static constexpr const char* profileKey = "tavik_profile";
    static constexpr const char* speedKey = "tavik_instructions_per_frame";
    static constexpr const char* colorsKey = "tavik_colors";
    static constexpr const char* flickerKey = "tavik_reduce_flicker";
    static constexpr const char* buzzerKey = "tavik_buzzer_colour";

  private:
    std::vector<std::string> speedValues_;
    std::array<retro_core_option_v2_category, 3> categories_{};
    std::array<retro_core_option_v2_definition, 6> definitions_{}; // the last stays zero: the end
    std::vector<std::string> legacyTexts_;
    std::vector<retro_variable> legacyVariables_;
};
