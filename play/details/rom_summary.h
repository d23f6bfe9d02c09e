#pragma once

#include "play/details/rom_details.h"
#include "play/play_choices.h"
#include "play/play_session.h"
#include "play/rom_database.h"
#include "play/rom_play.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What a file is, told before it is played: the open-file dialog's preview and
// tavik-headless --info show the same text.

struct RomSummary {
    // Why the file is no rom that can be played; empty for a rom.
    std::string refusal;
    std::optional<RomInfo> known;      // what playing it takes, when the database lists it
    std::optional<RomDetails> details; // what a person reads of it, likewise
    RomPlay play;                      // how Automatic plays it
};

// `user`'s settings as Automatic plays a rom: its profile, timing and instructions per frame are
// the database's choice, and a rom the database does not know runs on the user's fallback
// profile.
PlaySettings automaticSettings(const PlaySettings& user);

// Opens the rom's `size` bytes in `session` under automaticSettings(`user`) and tells what it is.
// A refused file leaves the session as it was, and tells why.
RomSummary summarizeRom(PlaySession& session, const std::uint8_t* bytes, std::size_t size,
                        std::string_view name, const PlaySettings& user, std::uint32_t seed);

// What the keyboard's key that plays each keypad key 0x0-0xF reads; empty for a keypad key that
// no key plays. By default the key map's defaults: "X", "1", "2", "3", "Q" and so on.
using KeypadKeyNames = std::array<std::string, 16>;
KeypadKeyNames defaultKeypadKeyNames();

// The summary as lines of text: the title; the authors, release date, platforms, origin and keys
// (with the key of `keyNames` that plays each) where the database names them; the profile and
// speed that Automatic picks; then the description. A rom the database does not know says so
// before its profile and speed; a file that is no rom says only why.
std::string romSummaryText(const RomSummary& summary,
                           const KeypadKeyNames& keyNames = defaultKeypadKeyNames());
