/*
 * Lays this run's overrides over the stored play settings, and sorts a confirmed choice back into
 * the two. Each overridable setting is handled on its own, so changing one leaves the overrides of
 * the others in force.
 */
#include "shell/play_settings.h"

#include "shell/program.h"

namespace {

// A setting the user left as its override shows it keeps the override; any other choice is
// the user's new setting.
template <typename Value>
void confirm(const Value& chosen, Value& stored, std::optional<Value>& override) {
    // With 10 stored and 20 as override, confirming 20 changes neither, while confirming 30 stores
    // 30 and drops the override.
    if (override && *override == chosen) {
        return;
    }
    stored = chosen;
    override.reset();
}

} // namespace

PlaySettings effectivePlaySettings() {
    PlaySettings effective = program.playSettings;
    effective.timing = program.playOverrides.timing.value_or(effective.timing);
    // The outer optional tells whether an override exists. Its value may itself be empty, and then
    // still replaces a stored count.
    effective.instructionsPerFrame =
        program.playOverrides.instructionsPerFrame.value_or(effective.instructionsPerFrame);
    effective.profile = program.playOverrides.profile.value_or(effective.profile);
    return effective;
}

void confirmPlaySettings(const PlaySettings& chosen) {
    confirm(chosen.timing, program.playSettings.timing, program.playOverrides.timing);
    confirm(chosen.instructionsPerFrame, program.playSettings.instructionsPerFrame,
            program.playOverrides.instructionsPerFrame);
    confirm(chosen.profile, program.playSettings.profile, program.playOverrides.profile);
    // These two have no override, so the choice is stored directly.
    program.playSettings.fallbackProfile = chosen.fallbackProfile;
    program.playSettings.keepFlagRegisters = chosen.keepFlagRegisters;
}
