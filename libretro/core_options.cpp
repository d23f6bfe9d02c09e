/*
 * Builds the lists of options a libretro front end shows for the core, and turns the values the
 * user picked back into a `CoreChoices`. The constructor fills two forms of the same list from the
 * constant tables: the version 2 definitions with categories, and plain "label; values" strings
 * for front ends without them. `declare` hands over one form or the other, and `read` later asks
 * for each option's value and looks it up in the same tables. The lists hold raw pointers into
 * strings the object owns, so those strings must be complete before their addresses are taken.
 */
#include "libretro/core_options.h"

#include "core/frame.h"

#include <cstring>
#include <iterator>
#include <string_view>

namespace {

// The first value and the default of both the profile and the speed option. `read` has no case for
// it: finding no match, it leaves the field as `CoreChoices` starts it.
constexpr const char* automaticValue = "automatic";

// The choices of instructions per frame, within what a frame may run: small steps where the
// older machines' roms differ, large ones where XO-CHIP's do.
constexpr int speedChoices[] = {1,   2,   3,   4,    5,    7,    8,    10,   12,   15,
                                20,  25,  30,  40,   50,   60,   75,   100,  150,  200,
                                300, 500, 750, 1000, 1500, 2000, 3000, 5000, 7500, 10000};
// The 2 covers the "automatic" entry in front and the null entry that ends the list: 30 speeds
// need 32 places.
static_assert(std::size(speedChoices) + 2 <= RETRO_NUM_CORE_OPTION_VALUES_MAX);
// Testing the two ends is enough only while the list stays in ascending order.
static_assert(speedChoices[0] >= minInstructionsPerFrame &&
              speedChoices[std::size(speedChoices) - 1] <= maxInstructionsPerFrame);

struct SchemeChoice {
    ColorScheme scheme;
    // The front end stores this string and gives it back to `read`. A renamed value makes a saved
    // choice match nothing, which leaves the default; the label may change freely.
    const char* value;
    const char* label;
    Palette palette;
};
// Each scheme gives all four cell values colours apart, so that XO-CHIP's two planes show.
constexpr SchemeChoice schemes[] = {
    {ColorScheme::rom, "rom", "The rom's colours (else Tavik's)",
     defaultPalette(defaultPixelColor)},
    {ColorScheme::tavik, "tavik", "Tavik's red on black", defaultPalette(defaultPixelColor)},
    {ColorScheme::green, "green", "Green screen", {0xFF001400, 0xFF33FF66, 0xFF1F8F3F, 0xFFCCFFDD}},
    {ColorScheme::amber, "amber", "Amber screen", {0xFF140A00, 0xFFFFB000, 0xFF8F5A00, 0xFFFFE6B3}},
    {ColorScheme::white,
     "white",
     "White on black",
     {0xFF000000, 0xFFFFFFFF, 0xFF7F7F7F, 0xFFBFBFBF}},
};

struct FlickerChoice {
    FlickerReduction flicker;
    const char* value;
    const char* label;
};
// "enabled" stays the value of holding one frame, as it was while that was all the option did,
// so that a choice the front end saved then still means the same.
constexpr FlickerChoice flickerChoices[] = {
    {FlickerReduction::off, "disabled", "Off"},
    {FlickerReduction::holdOneFrame, "enabled", "Hold one frame"},
    {FlickerReduction::fade, "fade", "Fade"},
};

struct OnOffChoice {
    bool on;
    const char* value;
    const char* label;
};
// Off comes first because `listChoices` makes the first entry the default.
constexpr OnOffChoice offOn[] = {{false, "disabled", "Off"}, {true, "enabled", "On"}};

// Each option's key, its category, its label in a menu without categories and in its category,
// and its help text, in the order of the definitions.
struct OptionText {
    const char* key;
    const char* category;
    // Also the part before "; " in the legacy string, where that separator ends the label, so the
    // label must not contain it.
    const char* desc;
    const char* categorized;
    const char* info;
};
// The constructor fills in the values by position, 0 for the profile up to 4 for the buzzer, so a
// row moved or inserted here needs the indexes there changed too.
constexpr OptionText optionTexts[] = {
    {CoreOptions::profileKey, "machine", "Machine > Profile", "Profile",
     "The machine the rom runs as. Automatic takes the one the rom database names for the rom, "
     "else Tavik's own machine. Takes effect at the next reset."},
    {CoreOptions::speedKey, "machine", "Machine > Instructions per frame", "Instructions per frame",
     "How many instructions run in each of the 60 frames a second. Automatic takes the rom "
     "database's speed for the rom, else the profile's own."},
    {CoreOptions::colorsKey, "picture", "Picture > Colours", "Colours",
     "The colours of the cells: those the rom database gives the rom, or a scheme."},
    {CoreOptions::flickerKey, "picture", "Picture > Reduce flicker", "Reduce flicker",
     "What a cell that goes dark shows, so that a sprite erased and drawn again in every frame "
     "does not blink: Hold one frame keeps it lit for one more frame; Fade dims it over three "
     "frames, as the phosphor of an old screen glows on."},
    {CoreOptions::buzzerKey, "picture", "Picture > Buzzer colour", "Buzzer colour",
     "For a rom whose author named a buzzer colour, a border round the picture in that colour "
     "while the sound plays and in the silence colour while it is silent. Other roms show no "
     "border."},
};

// Lists `choices` as the option's values, the first the default.
template <typename Choices>
void listChoices(retro_core_option_v2_definition& option, const Choices& choices) {
    // The entries after the last choice are left untouched; their null value is what ends the list
    // for a reader.
    std::size_t index = 0;
    for (const auto& choice : choices) {
        option.values[index++] = {choice.value, choice.label};
    }
    option.default_value = choices[0].value;
}

// The front end's value of option `key`, or null.
const char* frontendValue(const Frontend& frontend, const char* key) {
    retro_variable variable{key, nullptr};
    return frontend.call(RETRO_ENVIRONMENT_GET_VARIABLE, &variable) ? variable.value : nullptr;
}

// The null test must come first, since comparing a string_view with a null pointer is undefined.
// An option without a value thus equals no choice.
bool same(const char* value, std::string_view expected) {
    return value != nullptr && expected == value;
}

} // namespace

// A scheme missing from the table gets the first entry's palette, the default one.
Palette schemePalette(ColorScheme scheme) {
    for (const SchemeChoice& choice : schemes) {
        if (choice.scheme == scheme) {
            return choice.palette;
        }
    }
    return schemes[0].palette;
}

PlaySettings playSettings(const CoreChoices& choices) {
    PlaySettings settings;
    settings.timing = Timing::realTime;
    settings.instructionsPerFrame = choices.instructionsPerFrame;
    // The profile is dereferenced only when one was chosen; without one the choice is left
    // automatic.
    settings.profile = choices.profile
                           ? ProfileChoice{.automatic = false, .profile = *choices.profile}
                           : ProfileChoice{.automatic = true};
    return settings;
}

CoreOptions::CoreOptions() {
    // Filled completely before `c_str()` is taken below: a growing vector moves its strings, and a
    // short string keeps its characters inside itself, so earlier pointers would dangle.
    for (int speed : speedChoices) {
        speedValues_.push_back(std::to_string(speed));
    }
    categories_[0] = {"machine", "Machine", "The machine the rom runs on, and its speed."};
    categories_[1] = {"picture", "Picture", "How the display is drawn."};
    // The null key marks the end of the categories.
    categories_[2] = {nullptr, nullptr, nullptr};

    for (std::size_t i = 0; i < std::size(optionTexts); ++i) {
        const OptionText& text = optionTexts[i];
        definitions_[i].key = text.key;
        definitions_[i].category_key = text.category;
        definitions_[i].desc = text.desc;
        definitions_[i].desc_categorized = text.categorized;
        definitions_[i].info = text.info;
    }

    retro_core_option_v2_definition& profile = definitions_[0];
    profile.values[0] = {automaticValue, "Automatic"};
    std::size_t index = 1;
    for (const ProfileInfo& info : profiles) {
        // Passed on as C strings, so the names in `profiles` must be null-terminated and outlive
        // the definitions.
        profile.values[index++] = {info.name.data(), info.displayName.data()};
    }
    profile.default_value = automaticValue;

    retro_core_option_v2_definition& speed = definitions_[1];
    speed.values[0] = {automaticValue, "Automatic"};
    index = 1;
    for (const std::string& value : speedValues_) {
        // With a null label the front end shows the value itself, here the number.
        speed.values[index++] = {value.c_str(), nullptr};
    }
    speed.default_value = automaticValue;

    listChoices(definitions_[2], schemes);
    listChoices(definitions_[3], flickerChoices);
    listChoices(definitions_[4], offOn);
    // definitions_[5] stays zero: the end of the list.

    for (const retro_core_option_v2_definition& definition : definitions_) {
        if (definition.key == nullptr) {
            break;
        }
        // "Label; default|other|..." with the default first.
        std::string text = std::string(definition.desc) + "; " + definition.default_value;
        for (const retro_core_option_value& value : definition.values) {
            if (value.value == nullptr) {
                break;
            }
            // The default already stands in front, so it is skipped here. The flicker option gives
            // "Picture > Reduce flicker; disabled|enabled|fade".
            if (std::strcmp(value.value, definition.default_value) != 0) {
                text += std::string("|") + value.value;
            }
        }
        legacyTexts_.push_back(text);
    }
    // A loop of its own, because `legacyTexts_` must have stopped growing before pointers into its
    // strings are kept.
    for (std::size_t i = 0; i < legacyTexts_.size(); ++i) {
        legacyVariables_.push_back({definitions_[i].key, legacyTexts_[i].c_str()});
    }
    legacyVariables_.push_back({nullptr, nullptr});
}

void CoreOptions::declare(const Frontend& frontend) {
    // Stays 0 when the front end does not know the query, which leads to the legacy list.
    unsigned version = 0;
    if (frontend.call(RETRO_ENVIRONMENT_GET_CORE_OPTIONS_VERSION, &version) && version >= 2) {
        retro_core_options_v2 options{categories_.data(), definitions_.data()};
        if (frontend.call(RETRO_ENVIRONMENT_SET_CORE_OPTIONS_V2, &options)) {
            return;
        }
    }
    frontend.call(RETRO_ENVIRONMENT_SET_VARIABLES, legacyVariables_.data());
}

// Starts from the defaults and overwrites a field only when the front end's value matches a table
// entry, so a missing or unknown value changes nothing.
CoreChoices CoreOptions::read(const Frontend& frontend) const {
    CoreChoices choices;
    const char* profile = frontendValue(frontend, profileKey);
    for (const ProfileInfo& info : profiles) {
        if (same(profile, info.name)) {
            choices.profile = info.profile;
        }
    }
    const char* speed = frontendValue(frontend, speedKey);
    for (std::size_t i = 0; i < speedValues_.size(); ++i) {
        if (same(speed, speedValues_[i])) {
            // `speedValues_` was built in the order of `speedChoices`, so the index leads back to
            // the number without parsing: "15" matches at index 9, and `speedChoices[9]` is 15. A
            // number outside the list, such as "16", is ignored.
            choices.instructionsPerFrame = speedChoices[i];
        }
    }
    const char* colors = frontendValue(frontend, colorsKey);
    for (const SchemeChoice& choice : schemes) {
        if (same(colors, choice.value)) {
            choices.colors = choice.scheme;
        }
    }
    const char* flicker = frontendValue(frontend, flickerKey);
    for (const FlickerChoice& choice : flickerChoices) {
        if (same(flicker, choice.value)) {
            choices.flicker = choice.flicker;
        }
    }
    const char* buzzer = frontendValue(frontend, buzzerKey);
    for (const OnOffChoice& choice : offOn) {
        if (same(buzzer, choice.value)) {
            choices.buzzerBorder = choice.on;
        }
    }
    return choices;
}
