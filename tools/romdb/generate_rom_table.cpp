// Turns the community CHIP-8 database (sha1-hashes.json, programs.json, platforms.json) into a
// C++ source file that defines one RomTable (play/rom_table.h). Only what a
// lookup needs goes into it: each rom's SHA-1, its program's title, its platforms in order, the
// quirks it changes on a platform, its tick rate, start address and screen rotation, the font
// style it names, what its keys do and its colours (the cells', the buzzer's and silence's).
// Anything in the files that does not have the expected shape stops the build with a message, so a
// broken update of the database never turns into a wrong table.
//
// Usage: tavik_romdb_generate DATABASE_FOLDER OUTPUT_FILE TABLE_NAME
//
// With --details first, it writes a RomDetailsTable (play/details/rom_details.h) instead: what a person
// reads of each rom (its platforms' names, authors, release date, description and origin), kept
// apart so that only the front ends that show them carry the texts.
//
// Usage: tavik_romdb_generate --details DATABASE_FOLDER OUTPUT_FILE TABLE_NAME

#include "play/database_quirk.h"

#include <algorithm>
#include <compare>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace {

using nlohmann::json;

// A rom's "colors": the cells' by colour index, and what its author showed around the display
// while the sound plays and while it is silent (0 where the rom names none).
struct Colors {
    std::vector<std::uint32_t> pixels; // often none
    std::uint32_t buzzer = 0;
    std::uint32_t silence = 0;

    bool any() const { return !pixels.empty() || buzzer != 0 || silence != 0; }
    auto operator<=>(const Colors&) const = default;
};

struct Rom {
    std::string sha1; // 40 lower-case hex digits, so text order is byte order
    std::size_t program;
    std::uint32_t tickrate;
    std::vector<std::uint8_t> platforms;
    std::string fontStyle;                                  // empty when the rom names none
    std::vector<std::pair<std::uint8_t, std::string>> keys; // keypad key and its name, by key
    Colors colors;                                          // the author's colours, 0xAARRGGBB
    std::uint32_t startAddress = 0;                         // 0 when the rom names none
    std::uint32_t screenRotation = 0;                       // degrees clockwise
    // The quirks the rom changes on a platform: the platform's id, the quirk, its value.
    std::vector<std::tuple<std::string, std::string, bool>> quirkChanges;
};

struct Database {
    std::vector<std::string> platformIds;
    std::vector<std::string> titles; // one per program, by its index in programs.json
    std::vector<Rom> roms;           // sorted by sha1
};

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what);
}

json readJson(const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        fail("cannot open " + path);
    }
    try {
        return json::parse(file);
    } catch (const json::parse_error& error) {
        fail(path + ": " + error.what());
    }
}

bool isSha1Text(const std::string& text) {
    if (text.size() != 40) {
        return false;
    }
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> readPlatformIds(const json& platforms) {
    if (!platforms.is_array()) {
        fail("platforms.json must hold a list");
    }
    std::vector<std::string> ids;
    for (const json& platform : platforms) {
        ids.push_back(platform.at("id").get<std::string>());
    }
    if (ids.size() > 255) {
        fail("more platforms than one byte can index");
    }
    return ids;
}

std::uint8_t platformIndex(const std::vector<std::string>& ids, const std::string& id) {
    for (std::size_t index = 0; index < ids.size(); ++index) {
        if (ids[index] == id) {
            return static_cast<std::uint8_t>(index);
        }
    }
    fail("unknown platform \"" + id + "\"");
}

// The rom's unsigned number `field`, `min` to `max` and a multiple of `step`; 0 when it names
// none. One outside them fails, the message saying that it is not `what`.
std::uint32_t readUnsigned(const json& rom, const char* field, std::uint64_t min, std::uint64_t max,
                           const char* what, std::uint64_t step = 1) {
    const auto found = rom.find(field);
    if (found == rom.end()) {
        return 0;
    }
    if (!found->is_number_unsigned() || found->get<std::uint64_t>() < min ||
        found->get<std::uint64_t>() > max || found->get<std::uint64_t>() % step != 0) {
        fail(std::string(field) + " " + found->dump() + " is not " + what);
    }
    return found->get<std::uint32_t>();
}

std::uint32_t readTickrate(const json& rom) {
    return readUnsigned(rom, "tickrate", 1, UINT32_MAX, "a positive 32-bit number");
}

std::string readText(const json& rom, const char* field) {
    const auto found = rom.find(field);
    if (found == rom.end()) {
        return {};
    }
    if (!found->is_string() || found->get<std::string>().empty()) {
        fail(std::string(field) + " " + found->dump() + " is not a name");
    }
    return found->get<std::string>();
}

// The rom's "keys": an object of names, each naming a keypad key 0-15; listed by key, and by
// name for one key named twice.
std::vector<std::pair<std::uint8_t, std::string>> readKeys(const json& rom) {
    std::vector<std::pair<std::uint8_t, std::string>> keys;
    const auto found = rom.find("keys");
    if (found == rom.end()) {
        return keys;
    }
    if (!found->is_object()) {
        fail("keys is not an object");
    }
    for (const auto& [name, key] : found->items()) {
        if (!key.is_number_unsigned() || key.get<std::uint64_t>() > 15) {
            fail("key " + name + " is " + key.dump() + ", not a keypad key 0-15");
        }
        keys.emplace_back(key.get<std::uint8_t>(), name);
    }
    if (keys.size() > 255) {
        fail("too many keys");
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

// The rom's "startAddress": where it is loaded and starts, 1 to 0xFFFF; 0 when it names none.
std::uint32_t readStartAddress(const json& rom) {
    return readUnsigned(rom, "startAddress", 1, 0xFFFF, "an address 1-65535");
}

// The rom's "screenRotation": 0, 90, 180 or 270 degrees clockwise.
std::uint32_t readScreenRotation(const json& rom) {
    return readUnsigned(rom, "screenRotation", 0, 270, "0, 90, 180 or 270", 90);
}

// The rom's "quirkyPlatforms": per platform of the database, the quirks it sets otherwise than
// the platform does when it runs as that platform.
void readQuirkyPlatforms(const json& rom, const std::vector<std::string>& platformIds, Rom& entry) {
    const auto found = rom.find("quirkyPlatforms");
    if (found == rom.end()) {
        return;
    }
    if (!found->is_object()) {
        fail("quirkyPlatforms is not an object");
    }
    for (const auto& [platform, quirks] : found->items()) {
        platformIndex(platformIds, platform);
        if (!quirks.is_object()) {
            fail("quirkyPlatforms." + platform + " is not an object");
        }
        for (const auto& [quirk, value] : quirks.items()) {
            Quirks known;
            if (!setDatabaseQuirk(known, quirk, true) || !value.is_boolean()) {
                fail("quirkyPlatforms." + platform + "." + quirk + " is not a known quirk set " +
                     "to true or false");
            }
            entry.quirkChanges.emplace_back(platform, quirk, value.get<bool>());
        }
    }
}

// "#rrggbb" as an opaque 0xAARRGGBB.
std::uint32_t readColor(const json& text) {
    const auto hex = text.get<std::string>();
    if (hex.size() != 7 || hex[0] != '#' ||
        hex.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
        fail("colour " + text.dump() + " is not #rrggbb");
    }
    return 0xFF000000u | static_cast<std::uint32_t>(std::stoul(hex.substr(1), nullptr, 16));
}

// The rom's "colors": its "pixels", one to four colours by colour index, and its "buzzer" and
// "silence" colours.
Colors readColors(const json& rom) {
    const auto found = rom.find("colors");
    if (found == rom.end()) {
        return {};
    }
    Colors colors;
    if (found->contains("pixels")) {
        const json& pixels = found->at("pixels");
        if (!pixels.is_array() || pixels.empty() || pixels.size() > 4) {
            fail("colors.pixels must list one to four colours");
        }
        for (const json& color : pixels) {
            colors.pixels.push_back(readColor(color));
        }
    }
    if (found->contains("buzzer")) {
        colors.buzzer = readColor(found->at("buzzer"));
    }
    if (found->contains("silence")) {
        colors.silence = readColor(found->at("silence"));
    }
    return colors;
}

Database readDatabase(const std::string& folder) {
    const json hashes = readJson(folder + "/sha1-hashes.json");
    const json programs = readJson(folder + "/programs.json");
    if (!hashes.is_object() || !programs.is_array()) {
        fail("sha1-hashes.json must hold an object and programs.json a list");
    }
    Database database;
    database.platformIds = readPlatformIds(readJson(folder + "/platforms.json"));

    std::size_t romsInPrograms = 0;
    for (const json& program : programs) {
        database.titles.push_back(program.at("title").get<std::string>());
        romsInPrograms += program.at("roms").size();
    }
    if (database.titles.size() > UINT16_MAX) {
        fail("more programs than the table can index");
    }

    // The object's keys come out sorted, which is the table's order.
    for (const auto& [sha1, index] : hashes.items()) {
        try {
            if (!isSha1Text(sha1)) {
                fail("not a SHA-1 in lower-case hex");
            }
            const auto program = index.get<std::size_t>();
            if (program >= programs.size()) {
                fail("no program " + std::to_string(program));
            }
            const json& roms = programs[program].at("roms");
            if (!roms.contains(sha1)) {
                fail("program " + std::to_string(program) + " does not list this rom");
            }
            const json& rom = roms.at(sha1);
            Rom entry{sha1,
                      program,
                      readTickrate(rom),
                      {},
                      readText(rom, "fontStyle"),
                      readKeys(rom),
                      readColors(rom),
                      readStartAddress(rom),
                      readScreenRotation(rom),
                      {}};
            if (!rom.at("platforms").is_array()) {
                fail("platforms is not a list");
            }
            for (const json& platform : rom.at("platforms")) {
                entry.platforms.push_back(
                    platformIndex(database.platformIds, platform.get<std::string>()));
            }
            readQuirkyPlatforms(rom, database.platformIds, entry);
            if (entry.platforms.size() > 255) {
                fail("too many platforms");
            }
            if (entry.quirkChanges.size() > 255) {
                fail("too many quirk changes");
            }
            database.roms.push_back(std::move(entry));
        } catch (const std::exception& error) {
            fail("rom " + sha1 + ": " + error.what());
        }
    }
    if (database.roms.size() != romsInPrograms) {
        fail("programs.json lists " + std::to_string(romsInPrograms) + " roms, sha1-hashes.json " +
             std::to_string(database.roms.size()));
    }
    return database;
}

// A C++ string literal for any bytes: octal escapes have at most three digits, so the next
// character can never be read as part of one.
std::string literal(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += c;
        } else if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\%03o", byte);
            out += escape;
        }
    }
    return out + "\"";
}

std::string sha1Bytes(const std::string& hex) {
    std::string out = "{";
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        out += (i == 0 ? "0x" : ", 0x") + hex.substr(i, 2);
    }
    return out + "}";
}

std::string writeTable(const Database& database, const std::string& tableName) {
    // Roms that share a platform list share its entries. The lists are keyed as strings of
    // their bytes: GCC 12 takes the comparison of two byte vectors, inlined across files, for
    // a read past their ends and warns.
    std::map<std::string, std::size_t> listStart;
    std::vector<std::uint8_t> platformLists;
    // Likewise the colour sets, numbered from 1.
    std::map<Colors, std::size_t> colorSetNumber;
    std::ostringstream colorSets;
    std::ostringstream roms;
    std::ostringstream keys;
    std::size_t keyCount = 0;
    std::ostringstream quirkChanges;
    std::size_t quirkChangeCount = 0;
    for (const Rom& rom : database.roms) {
        auto [found, added] = listStart.try_emplace(
            std::string(rom.platforms.begin(), rom.platforms.end()), platformLists.size());
        if (added) {
            platformLists.insert(platformLists.end(), rom.platforms.begin(), rom.platforms.end());
        }
        std::size_t colors = 0;
        if (rom.colors.any()) {
            auto [set, first] = colorSetNumber.try_emplace(rom.colors, colorSetNumber.size() + 1);
            if (first) {
                const std::vector<std::uint32_t>& pixels = rom.colors.pixels;
                colorSets << "    {" << pixels.size() << ", {";
                for (std::size_t i = 0; i < 4; ++i) {
                    colorSets << (i == 0 ? "" : ", ") << "0x" << std::hex
                              << (i < pixels.size() ? pixels[i] : 0u) << std::dec;
                }
                colorSets << "}, 0x" << std::hex << rom.colors.buzzer << ", 0x"
                          << rom.colors.silence << std::dec << "},\n";
            }
            colors = set->second;
        }
        roms << "    {" << sha1Bytes(rom.sha1) << ", " << rom.tickrate << ", " << rom.program
             << ", " << found->second << ", " << rom.platforms.size() << ", "
             << literal(rom.fontStyle) << ", " << keyCount << ", " << rom.keys.size() << ", "
             << colors << ", " << rom.startAddress << ", " << rom.screenRotation << ", "
             << quirkChangeCount << ", " << rom.quirkChanges.size() << "},\n";
        for (const auto& [platform, quirk, value] : rom.quirkChanges) {
            quirkChanges << "    {" << literal(platform) << ", " << literal(quirk) << ", "
                         << (value ? "true" : "false") << "},\n";
        }
        quirkChangeCount += rom.quirkChanges.size();
        for (const auto& [key, name] : rom.keys) {
            keys << "    {" << literal(name) << ", " << static_cast<int>(key) << "},\n";
        }
        keyCount += rom.keys.size();
    }
    if (colorSetNumber.size() >= UINT16_MAX) {
        fail("the colour sets do not fit the table");
    }
    if (platformLists.size() > UINT16_MAX) {
        fail("the platform lists do not fit the table");
    }
    if (keyCount > UINT16_MAX) {
        fail("the keys do not fit the table");
    }
    if (quirkChangeCount > UINT16_MAX) {
        fail("the quirk changes do not fit the table");
    }

    std::ostringstream out;
    out << "// Generated by tools/romdb from the CHIP-8 database; not to be edited.\n"
        << "#include \"play/rom_table.h\"\n\n"
        << "namespace {\n\n"
        << "constexpr RomRecord roms[] = {\n"
        << roms.str() << "};\n\n"
        << "constexpr std::string_view titles[] = {\n";
    for (const std::string& title : database.titles) {
        out << "    " << literal(title) << ",\n";
    }
    out << "};\n\n"
        << "constexpr std::uint8_t platformLists[] = {";
    for (std::size_t i = 0; i < platformLists.size(); ++i) {
        out << (i % 16 == 0 ? "\n    " : " ") << static_cast<int>(platformLists[i]) << ",";
    }
    out << "\n};\n\n"
        << "constexpr std::string_view platformIds[] = {\n";
    for (const std::string& id : database.platformIds) {
        out << "    " << literal(id) << ",\n";
    }
    // A table needs at least one element; the leading one stands for no colours.
    out << "};\n\n"
        // An empty array is no C++: a database without keys still has one unused entry.
        << "constexpr RomKey keys[] = {\n"
        << (keyCount == 0 ? std::string("    {\"\", 0},\n") : keys.str()) << "};\n\n"
        << "constexpr RomQuirkChange quirkChanges[] = {\n"
        << (quirkChangeCount == 0 ? std::string("    {\"\", \"\", false},\n") : quirkChanges.str())
        << "};\n\n"
        << "constexpr RomColors colorSets[] = {\n"
        << "    {0, {}},\n"
        << colorSets.str() << "};\n\n"
        << "} // namespace\n\n"
        << "extern const RomTable " << tableName << ";\n"
        << "const RomTable " << tableName
        << " = {roms, titles, platformLists, platformIds, keys, "
           "std::span(colorSets).subspan(1), quirkChanges};\n";
    return out.str();
}

// The details of a program or of one of its roms: its "authors" (a list of names, shown joined
// by commas), "release" (a date as the database writes it, "1996" or "2005-07-10") and
// "description"; empty where it names none.
struct Details {
    std::string authors;
    std::string release;
    std::string description;
};

std::string readAuthors(const json& record) {
    const auto found = record.find("authors");
    if (found == record.end() || found->is_null()) {
        return {};
    }
    if (!found->is_array()) {
        fail("authors is not a list of names");
    }
    std::string joined;
    for (const json& author : *found) {
        if (!author.is_string() || author.get<std::string>().empty()) {
            fail("authors lists " + author.dump() + ", not a name");
        }
        // Appended in two steps: GCC 12 takes a literal added to a string, inlined where the
        // build optimises across files, for a copy of an impossible size and warns.
        if (!joined.empty()) {
            joined += ", ";
        }
        joined += author.get<std::string>();
    }
    return joined;
}

Details readDetails(const json& record) {
    return {readAuthors(record), readText(record, "release"), readText(record, "description")};
}

// The program's "origin": where it was made ("Octojam3", of type "gamejam"); empty for none.
std::pair<std::string, std::string> readOrigin(const json& program) {
    const auto found = program.find("origin");
    if (found == program.end()) {
        return {};
    }
    if (!found->is_object()) {
        fail("origin is not an object");
    }
    return {readText(*found, "reference"), readText(*found, "type")};
}

// The names the database gives its platforms, by id.
std::map<std::string, std::string> readPlatformNames(const json& platforms) {
    std::map<std::string, std::string> names;
    for (const std::string& id : readPlatformIds(platforms)) {
        names[id] = id;
    }
    for (const json& platform : platforms) {
        if (platform.contains("name")) {
            names[platform.at("id").get<std::string>()] = readText(platform, "name");
        }
    }
    return names;
}

std::string writeDetailsTable(const std::string& folder, const std::string& tableName) {
    const json hashes = readJson(folder + "/sha1-hashes.json");
    const json programs = readJson(folder + "/programs.json");
    if (!hashes.is_object() || !programs.is_array()) {
        fail("sha1-hashes.json must hold an object and programs.json a list");
    }
    const std::map<std::string, std::string> platformNames =
        readPlatformNames(readJson(folder + "/platforms.json"));
    std::ostringstream programRecords;
    for (std::size_t index = 0; index < programs.size(); ++index) {
        try {
            const Details details = readDetails(programs[index]);
            const auto [origin, originType] = readOrigin(programs[index]);
            programRecords << "    {" << literal(details.authors) << ", "
                           << literal(details.release) << ", " << literal(details.description)
                           << ", " << literal(origin) << ", " << literal(originType) << "},\n";
        } catch (const std::exception& error) {
            fail("program " + std::to_string(index) + ": " + error.what());
        }
    }
    std::ostringstream romRecords;
    // The object's keys come out sorted, which is the table's order.
    for (const auto& [sha1, index] : hashes.items()) {
        try {
            if (!isSha1Text(sha1)) {
                fail("not a SHA-1 in lower-case hex");
            }
            const auto program = index.get<std::size_t>();
            if (program >= programs.size() || !programs[program].at("roms").contains(sha1)) {
                fail("no program " + std::to_string(program) + " lists this rom");
            }
            const json& rom = programs[program].at("roms").at(sha1);
            std::string platforms;
            for (const json& platform : rom.at("platforms")) {
                const auto name = platformNames.find(platform.get<std::string>());
                if (name == platformNames.end()) {
                    fail("unknown platform " + platform.dump());
                }
                if (!platforms.empty()) {
                    platforms += ", ";
                }
                platforms += name->second;
            }
            const Details details = readDetails(rom);
            romRecords << "    {" << sha1Bytes(sha1) << ", " << program << ", "
                       << literal(platforms) << ", " << literal(details.authors) << ", "
                       << literal(details.release) << ", " << literal(details.description)
                       << "},\n";
        } catch (const std::exception& error) {
            fail("rom " + sha1 + ": " + error.what());
        }
    }
    if (programs.size() > UINT16_MAX) {
        fail("more programs than the table can index");
    }
    // An empty array is no C++: a database without roms still has one unused entry.
    std::ostringstream out;
    out << "// Generated by tools/romdb from the CHIP-8 database; not to be edited.\n"
        << "#include \"play/details/rom_details.h\"\n\n"
        << "namespace {\n\n"
        << "constexpr RomDetailsRecord roms[] = {\n"
        << (hashes.empty() ? std::string("    {},\n") : romRecords.str()) << "};\n\n"
        << "constexpr RomProgramDetails programs[] = {\n"
        << (programs.empty() ? std::string("    {},\n") : programRecords.str()) << "};\n\n"
        << "} // namespace\n\n"
        << "extern const RomDetailsTable " << tableName << ";\n"
        << "const RomDetailsTable " << tableName << " = {std::span(roms).first(" << hashes.size()
        << "), programs};\n";
    return out.str();
}

} // namespace

int main(int argc, char** argv) {
    const char* program = argv[0];
    const bool details = argc > 1 && std::string(argv[1]) == "--details";
    if (details) {
        --argc;
        ++argv;
    }
    if (argc != 4) {
        std::fprintf(stderr, "Usage: %s [--details] DATABASE_FOLDER OUTPUT_FILE TABLE_NAME\n",
                     program);
        return 2;
    }
    try {
        const std::string table = details ? writeDetailsTable(argv[1], argv[3])
                                          : writeTable(readDatabase(argv[1]), argv[3]);
        std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
        output << table;
        output.close();
        if (!output) {
            std::remove(argv[2]);
            fail(std::string("cannot write ") + argv[2]);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tavik_romdb_generate: %s\n", error.what());
        return 1;
    }
    return 0;
}
