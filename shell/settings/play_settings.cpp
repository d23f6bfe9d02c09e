#include "shell/settings/play_settings.h"

#include "shell/app/program.h"

namespace {

// For all roms: a setting the user left as its override, or as the rom's own choice, shows it
// keeps that; any other choice is the user's new setting for every rom.
template <typename Value>
void confirm(const Value& chosen, Value& stored, std::optional<Value>& override,
             std::optional<Value>* own) {
    if (override && *override == chosen) {
        return;
    }
    override.reset();
    if (own != nullptr && *own && **own == chosen) {
        return;
    }
    stored = chosen;
    if (own != nullptr) {
        own->reset();
    }
}

// For this rom alone: the choice becomes the rom's own, except one left as its override, under
// which the rom keeps what it ran with before.
template <typename Value>
void confirmForRom(const Value& chosen, const Value& stored, std::optional<Value>& override,
                   std::optional<Value>& own) {
    if (override && *override == chosen) {
        own = own.value_or(stored);
        return;
    }
    override.reset();
    own = chosen;
}

} // namespace

PlaySettings effectivePlaySettings(const Program& program) {
    return romPlaySettings(program.playSettings, program.romChoices, program.playOverrides);
}

void confirmPlaySettings(Program& program, const PlaySettings& chosen) {
    RomChoices* own = program.romChoices ? &*program.romChoices : nullptr;
    confirm(chosen.timing, program.playSettings.timing, program.playOverrides.timing,
            own ? &own->timing : nullptr);
    confirm(chosen.instructionsPerFrame, program.playSettings.instructionsPerFrame,
            program.playOverrides.instructionsPerFrame, own ? &own->instructionsPerFrame : nullptr);
    confirm(chosen.profile, program.playSettings.profile, program.playOverrides.profile,
            own ? &own->profile : nullptr);
    program.playSettings.fallbackProfile = chosen.fallbackProfile;
    program.playSettings.keepFlagRegisters = chosen.keepFlagRegisters;
}

void confirmRomPlaySettings(Program& program, const PlaySettings& chosen) {
    RomChoices& own = program.romChoices ? *program.romChoices : program.romChoices.emplace();
    confirmForRom(chosen.timing, program.playSettings.timing, program.playOverrides.timing,
                  own.timing);
    confirmForRom(chosen.instructionsPerFrame, program.playSettings.instructionsPerFrame,
                  program.playOverrides.instructionsPerFrame, own.instructionsPerFrame);
    confirmForRom(chosen.profile, program.playSettings.profile, program.playOverrides.profile,
                  own.profile);
    program.playSettings.fallbackProfile = chosen.fallbackProfile;
    program.playSettings.keepFlagRegisters = chosen.keepFlagRegisters;
}
