// Loading rom files from small temporary files, and the machine reset.
#include "core/rom.h"
#include "platform/rom_file/rom_file.h"
#include "tests/core/core_test.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Checks how rom files get into the machine's memory, what each refusal leaves behind and what a
// reset clears. A test writes its bytes to a temporary file, passes the path to `loadRomFile` or
// `replaceRomFile`, then reads the machine's fields and the error texts that the host recorded.
// `loadRomFile` writes over what is in memory, while `replaceRomFile` checks first and resets the
// machine before it places the rom. Table tests call `SetUp` again for each case, so that no case
// sees the machine of the one before. The last test needs no machine and checks `plainlyNoRom` on
// names and first bytes.
class RomTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        machine.romEnd = 0;
    }
    // Removes the whole directory with whatever the test put there, the FIFO and the unreadable
    // file included. For a test that created no directory it does nothing, as `remove_all` accepts
    // a missing path.
    void TearDown() override { std::filesystem::remove_all(directory); }

    // Writes `bytes` to a file of the test's own and returns its path.
    std::string writeRom(const std::vector<std::uint8_t>& bytes, const char* name = "rom.ch8") {
        // Created on first use, so a path in `directory` that was not written yet names a missing
        // file. Mode "wb" cuts an existing file to nothing, so cases that reuse the default name
        // replace each other's bytes.
        std::filesystem::create_directories(directory);
        const std::string path = (directory / name).string();
        std::FILE* file = std::fopen(path.c_str(), "wb");
        EXPECT_NE(file, nullptr);
        // `EXPECT_NE` records the failure but goes on, and `ASSERT_NE` cannot stand in a function
        // that returns a value, so the null file has to be skipped by hand.
        if (file != nullptr) {
            // An empty vector's `data()` may be null. Skipping the write still leaves a file of
            // length 0, which the empty-rom cases need.
            if (!bytes.empty()) {
                std::fwrite(bytes.data(), 1, bytes.size(), file);
            }
            std::fclose(file);
        }
        return path;
    }

    // Copies the bytes out, so the result keeps its values when the machine changes later. The
    // range is not checked: `address + length` must stay within the machine's memory.
    std::vector<std::uint8_t> memoryAt(std::uint32_t address, std::size_t length) {
        return {machine.memory + address, machine.memory + address + length};
    }

    // Takes the half-open range from `from` up to but not including `to`; an empty range counts as
    // zero.
    bool allZero(std::uint32_t from, std::uint32_t to) {
        return std::all_of(machine.memory + from, machine.memory + to,
                           [](std::uint8_t byte) { return byte == 0; });
    }

    // Initialised when the fixture object is built, which googletest does for each test while that
    // test is the current one. The process id and the test name keep test processes that run side
    // by side out of each other's files.
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() /
        ("tavik-core-" + std::to_string(::getpid()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

// The rom's five bytes end at 0x200 + 5 = 0x205, and the signature holds its first eight bytes,
// filled up with zeros.
TEST_F(RomTest, AcceptedRomIsPlacedAtTheRomStartWithBothFonts) {
    EXPECT_TRUE(loadRomFile(machine, writeRom({0x12, 0x34, 0x56, 0x78, 0x9A}).c_str()));
    EXPECT_EQ(machine.romEnd, 0x205u);
    EXPECT_EQ(memoryAt(0x200, 6), (std::vector<std::uint8_t>{0x12, 0x34, 0x56, 0x78, 0x9A, 0}));
    const std::uint8_t signature[8] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0, 0, 0};
    EXPECT_TRUE(std::equal(signature, signature + 8, machine.romSignature));
    EXPECT_TRUE(host.errorBoxes.empty());

    // Small glyphs of 0 and F, large glyphs of 0 and F (each small row twice).
    EXPECT_EQ(memoryAt(0x000, 5), (std::vector<std::uint8_t>{0xF0, 0x90, 0x90, 0x90, 0xF0}));
    // Small glyphs take 5 bytes each from address 0, so F lies at 15 * 5 = 75 = 0x4B, and the 7
    // checked below at 7 * 5 = 35 = 0x23.
    EXPECT_EQ(memoryAt(0x04B, 5), (std::vector<std::uint8_t>{0xF0, 0x80, 0xF0, 0x80, 0x80}));
    EXPECT_EQ(memoryAt(0x080, 10), (std::vector<std::uint8_t>{0xF0, 0xF0, 0x90, 0x90, 0x90, 0x90,
                                                              0x90, 0x90, 0xF0, 0xF0}));
    // Large glyphs take 10 bytes each from 0x080, so F lies at 0x080 + 150 = 0x116 and the font
    // ends at 0x120.
    EXPECT_EQ(memoryAt(0x116, 10), (std::vector<std::uint8_t>{0xF0, 0xF0, 0x80, 0x80, 0xF0, 0xF0,
                                                              0x80, 0x80, 0x80, 0x80}));
    EXPECT_EQ(memoryAt(0x023, 5), (std::vector<std::uint8_t>{0xF0, 0x10, 0x20, 0x40, 0x40}));
    // The gaps between the two fonts and between the large font and the rom have to stay zero: the
    // small font ends at 16 * 5 = 0x050.
    EXPECT_TRUE(allZero(0x050, 0x080));
    EXPECT_TRUE(allZero(0x120, 0x200));
}

TEST_F(RomTest, LengthEdgeCases) {
    struct LengthCase {
        const char* name;
        std::size_t length;
        bool accepted;
        std::uint32_t romEnd;
        const char* refusal;
    };
    const char* const tooLarge = "Rom is too large: at most 3584 bytes fit in memory.";
    // The limit is 0x1000 - 0x200 = 3584 bytes, so the longest accepted rom ends exactly at
    // 0x1000. A refused case expects `romEnd` 0 because `SetUp` put 0 there and the refusal leaves
    // it alone.
    const LengthCase cases[] = {
        {"empty file", 0, false, 0, "Rom is empty: the file holds no bytes."},
        {"one byte", 1, true, 0x201, nullptr},
        {"exactly fills memory", 3584, true, 0x1000, nullptr},
        {"one byte too large", 3585, false, 0, tooLarge},
        {"far too large", 10000, false, 0, tooLarge},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        std::vector<std::uint8_t> bytes(c.length);
        for (std::size_t k = 0; k < bytes.size(); ++k) {
            // Values run from 1 to 251 and are never 0, so a byte that did not arrive differs from
            // cleared memory. The period of 251 does not divide 256, so bytes misplaced by a whole
            // 256-byte page show as well.
            bytes[k] = static_cast<std::uint8_t>(k % 251 + 1);
        }
        EXPECT_EQ(loadRomFile(machine, writeRom(bytes).c_str()), c.accepted);
        EXPECT_EQ(machine.romEnd, c.romEnd);
        if (c.accepted) {
            EXPECT_TRUE(host.errorBoxes.empty());
            EXPECT_EQ(memoryAt(0x200, c.length), bytes);
            EXPECT_EQ(machine.memory[0x080], 0xF0);
        } else {
            EXPECT_EQ(host.errorBoxes, std::vector<std::string>{c.refusal});
            // The refusal comes before the fonts are placed, so even the font area is still zero.
            EXPECT_TRUE(allZero(0, Machine::memoryCapacity));
            EXPECT_TRUE(std::all_of(std::begin(machine.romSignature),
                                    std::end(machine.romSignature),
                                    [](std::uint8_t byte) { return byte == 0; }));
        }
    }
}

// Hostile files under every profile: each memory's limit is its own (XO-CHIP's 64 KiB, the
// others' 4 KiB), and a file larger than any memory is cut off at the read, not taken whole.
TEST_F(RomTest, EveryProfileTakesTheRomsThatFitItsMemoryAndRefusesTheRest) {
    struct HostileCase {
        const char* name;
        std::size_t length; // the file's bytes, or with `fromLimit` the bytes beyond what the
        bool fromLimit;     // profile's memory takes
        std::uint8_t first; // the rom's first byte, twice
        bool accepted;
    };
    const HostileCase cases[] = {
        {"one byte", 1, false, 0x12, true},
        {"exactly fills memory", 0, true, 0x12, true},
        {"one byte too large", 1, true, 0x12, false},
        {"larger than any memory", Machine::maxRomSize + 100, false, 0x12, false},
        {"two stars", 64, false, '*', false},
        {"two stars filling memory", 0, true, '*', false},
    };
    for (const ProfileInfo& profile : profiles) {
        // Bytes from the rom start to the end of this profile's memory: 4096 - 512 = 3584 for 4
        // KiB, 65536 - 512 = 65024 for 64 KiB.
        const std::size_t limit = profile.memorySize - Machine::romStart;
        for (const HostileCase& c : cases) {
            SCOPED_TRACE(std::string(profile.name) + ": " + c.name);
            SetUp();
            machine.setProfile(profile.profile);
            // With `fromLimit` the length counts from the limit: 0 fills the memory exactly and 1
            // is one byte over.
            const std::size_t length = c.fromLimit ? limit + c.length : c.length;
            std::vector<std::uint8_t> bytes(length);
            for (std::size_t k = 0; k < bytes.size(); ++k) {
                bytes[k] = k < 2 ? c.first : static_cast<std::uint8_t>(k % 251 + 1);
            }
            EXPECT_EQ(replaceRomFile(machine, writeRom(bytes).c_str(), 1), c.accepted);
            if (c.accepted) {
                EXPECT_TRUE(host.errorBoxes.empty());
                EXPECT_EQ(machine.romEnd, Machine::romStart + length);
                EXPECT_EQ(memoryAt(Machine::romStart, length), bytes);
            } else {
                // An assertion that ends the test, because the next check reads element 0 and must
                // not do so on an empty list.
                ASSERT_EQ(host.errorBoxes.size(), 1u);
                // Both star cases fit the memory and so get the text about a corrupt rom; the
                // other refused cases are too long and get the text with this profile's own limit.
                EXPECT_EQ(host.errorBoxes[0], c.first == '*' && length <= limit
                                                  ? "Corrupt rom or not a chip8 rom."
                                                  : romTooLarge(profile.memorySize).refusal);
                // A refused replacement stores nothing, unlike `loadRomFile`, which leaves a rom
                // with two stars in memory and moves `romEnd`.
                EXPECT_EQ(machine.romEnd, 0u);
            }
        }
    }
}

TEST_F(RomTest, FileThatBeginsWithTwoStarsIsRefusedButStaysInMemory) {
    EXPECT_FALSE(loadRomFile(machine, writeRom({'*', '*', 0x60, 0x01}).c_str()));
    EXPECT_EQ(host.errorBoxes, std::vector<std::string>{"Corrupt rom or not a chip8 rom."});
    // Bytes, `romEnd` and signature are already written when the stars are found. Only the fonts
    // are missing, as the check of 0x000 to 0x120 below shows.
    EXPECT_EQ(machine.romEnd, 0x204u);
    EXPECT_EQ(memoryAt(0x200, 4), (std::vector<std::uint8_t>{'*', '*', 0x60, 0x01}));
    EXPECT_EQ(machine.romSignature[1], '*');
    EXPECT_TRUE(allZero(0x000, 0x120));

    // A fresh start, since the box recorded by the first load would fail the check for no boxes.
    // One star followed by another byte is accepted: both bytes must be stars.
    SetUp();
    EXPECT_TRUE(loadRomFile(machine, writeRom({'*', '+'}).c_str()));
    EXPECT_TRUE(host.errorBoxes.empty());
}

// The machine itself shows nothing: it says why it refused a rom, and its caller shows that.
TEST_F(RomTest, TheMachineReturnsTheRefusalAndShowsNothing) {
    RomImage image;
    image.bytes[0] = '*';
    image.bytes[1] = '*';
    image.size = 2;
    const RomVerdict loaded = machine.loadRom(image);
    EXPECT_FALSE(loaded.accepted());
    EXPECT_STREQ(loaded.refusal, "Corrupt rom or not a chip8 rom.");
    // A marker that tells the two outcomes apart: it stays 7 after the refused replacement and
    // becomes 0 once an accepted one resets the machine.
    machine.V[4] = 7;
    const RomVerdict replaced = machine.replaceRom(image, 1);
    EXPECT_FALSE(replaced.accepted());
    EXPECT_STREQ(replaced.refusal, "Corrupt rom or not a chip8 rom.");
    EXPECT_EQ(machine.V[4], 7) << "a refused replacement leaves the machine as it was";
    image.bytes[1] = '+';
    EXPECT_TRUE(machine.replaceRom(image, 1).accepted());
    EXPECT_EQ(machine.V[4], 0);
    EXPECT_TRUE(host.errorBoxes.empty());
}

TEST_F(RomTest, UnreadableFilesAreReportedAndChangeNothing) {
    struct UnreadableCase {
        const char* name;
        std::string path;
        std::string text;
    };
    // A vector, not an array, because the case without permission is added only for an ordinary
    // user. The path of the second case must exist as a directory before the loop runs; the
    // `create_directories` call below sees to that for the superuser too.
    std::vector<UnreadableCase> cases = {
        {"missing file", (directory / "missing.ch8").string(),
         "Cannot open rom: No such file or directory"},
        {"a directory", directory.string(), "Cannot open rom: not a regular file."},
    };
    // Permissions do not hold back the superuser.
    if (::geteuid() != 0) {
        const std::string locked = writeRom({0x60, 0x01}, "locked.ch8");
        ::chmod(locked.c_str(), 0);
        cases.push_back({"no permission", locked, "Cannot open rom: Permission denied"});
    }
    // Neither may block: a FIFO without a writer would hold a plain open for ever.
    std::filesystem::create_directories(directory);
    const std::string fifo = (directory / "fifo.ch8").string();
    // Mode 0600 lets the owner read the FIFO, so its refusal comes from the kind of file and not
    // from its permissions.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    cases.push_back({"a FIFO", fifo, "Cannot open rom: not a regular file."});
    cases.push_back({"a character device", "/dev/null", "Cannot open rom: not a regular file."});
    for (const UnreadableCase& c : cases) {
        SCOPED_TRACE(c.name);
        CoreTest::SetUp();
        // Marker values that neither a load nor a cleared machine would give, so that a stray
        // write to the end, the memory or the signature shows.
        machine.romEnd = 0x345;
        machine.memory[0x200] = 0x77;
        machine.romSignature[0] = 0x77;
        EXPECT_FALSE(loadRomFile(machine, c.path.c_str()));
        EXPECT_EQ(host.errorBoxes, std::vector<std::string>{c.text});
        EXPECT_EQ(machine.romEnd, 0x345u);
        EXPECT_EQ(machine.memory[0x200], 0x77);
        EXPECT_EQ(machine.romSignature[0], 0x77);
        EXPECT_TRUE(allZero(0x000, 0x120));
    }
}

TEST_F(RomTest, RomEndFollowsTheBytesThatArriveNotTheReportedSize) {
    // The kernel reports a length of 0 for this file, yet reading it yields the command line.
    const char* path = "/proc/self/cmdline";
    std::FILE* file = std::fopen(path, "rb");
    ASSERT_NE(file, nullptr);
    // Sized to the largest rom that can be taken, then shrunk to the count that `fread` returned,
    // as the size reported for this file is of no use.
    std::vector<std::uint8_t> expected(Machine::maxRomSize);
    expected.resize(std::fread(expected.data(), 1, expected.size(), file));
    std::fclose(file);
    ASSERT_GT(expected.size(), 2u);

    EXPECT_TRUE(loadRomFile(machine, path));
    EXPECT_EQ(machine.romEnd, Machine::romStart + expected.size());
    EXPECT_EQ(memoryAt(0x200, expected.size()), expected);
}

// Loading clears nothing behind the new rom: bytes 4 to 10 of the longer one stay from 0x203 on.
// The signature is rebuilt in full, with zeros after its third byte.
TEST_F(RomTest, ShorterRomOverALongerOneKeepsTheTailButNotTheSignature) {
    ASSERT_TRUE(
        loadRomFile(machine, writeRom({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "long.ch8").c_str()));
    EXPECT_TRUE(loadRomFile(machine, writeRom({0xA1, 0xA2, 0xA3}, "short.ch8").c_str()));
    EXPECT_EQ(machine.romEnd, 0x203u);
    EXPECT_EQ(memoryAt(0x200, 10),
              (std::vector<std::uint8_t>{0xA1, 0xA2, 0xA3, 4, 5, 6, 7, 8, 9, 10}));
    const std::uint8_t signature[8] = {0xA1, 0xA2, 0xA3, 0, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(signature, signature + 8, machine.romSignature));
}

TEST_F(RomTest, ResetRestoresTheStartStateAndKeepsTheRest) {
    // Gives `romEnd` and the signature values that the checks at the end find unchanged after the
    // reset.
    loadRomFile(machine, writeRom({0x60, 0x01}).c_str());
    // Every field gets a value other than its start value, so that a field the reset leaves out
    // cannot pass by chance.
    std::fill(std::begin(machine.memory), std::end(machine.memory), 0x5A);
    std::fill(std::begin(machine.display), std::end(machine.display), 1);
    std::fill(std::begin(machine.V), std::end(machine.V), 0x33);
    machine.pc = 0x456;
    machine.I = 0x789;
    machine.delayTimer = 9;
    machine.soundTimer = 8;
    machine.sp = 3;
    machine.stack[2] = 0x222;
    machine.hiRes = true;
    machine.keys[4] = 1;
    machine.opcode = 0x1111;
    machine.lastOpcode = 0x2222;
    machine.lastOpcodeAddress = 0x333;
    machine.halted = true;
    machine.stepCounter = 7;
    machine.registerDelay = 3;

    machine.resetMachine(1);
    // The fonts go too, so a rom has to be loaded after a reset and not before it.
    EXPECT_TRUE(allZero(0, Machine::memoryCapacity));
    EXPECT_TRUE(std::all_of(std::begin(machine.display), std::end(machine.display),
                            [](std::uint8_t cell) { return cell == 0; }));
    EXPECT_TRUE(std::all_of(std::begin(machine.V), std::end(machine.V),
                            [](std::uint8_t value) { return value == 0; }));
    EXPECT_EQ(machine.pc, 0x200u);
    EXPECT_EQ(machine.I, 0u);
    EXPECT_EQ(machine.delayTimer, 0);
    EXPECT_EQ(machine.soundTimer, 0);
    EXPECT_EQ(machine.sp, 0);
    EXPECT_FALSE(machine.hiRes);
    // The load tells the host nothing about the geometry; the single update comes from the reset.
    EXPECT_EQ(host.geometryUpdates, 1);

    // From here on come the fields that a reset keeps: a held key stays down and a halted machine
    // stays halted.
    EXPECT_EQ(machine.keys[4], 1);
    EXPECT_EQ(machine.opcode, 0x1111);
    EXPECT_EQ(machine.lastOpcode, 0x2222);
    EXPECT_EQ(machine.lastOpcodeAddress, 0x333u);
    EXPECT_EQ(machine.romEnd, 0x202u);
    EXPECT_EQ(machine.romSignature[0], 0x60);
    EXPECT_TRUE(machine.halted);
    EXPECT_EQ(machine.stepCounter, 7u);
    EXPECT_EQ(machine.registerDelay, 3);
}

// "Load rom" and the command line check the new rom before anything of the running one is lost.
TEST_F(RomTest, ReplacedRomIsCheckedBeforeTheMachineIsReset) {
    ASSERT_TRUE(loadRomFile(machine, writeRom({0x60, 0x05, 0x12, 0x00}, "running.ch8").c_str()));
    // Runs 0x6005, which sets V0 to 5, so the running machine differs from a freshly reset one.
    machine.stepInstruction();
    machine.display[7] = 1;
    machine.stepCounter = 4;
    const Machine running = machine;
    // Assigned in place, so the machine goes on reporting to the same host object, now with empty
    // records.
    host = NoneHost{};

    struct RefusedCase {
        const char* name;
        std::string path;
        const char* text;
    };
    // All files are written while this table is built, before the loop starts, so each needs a
    // name of its own; under the default name the last one would overwrite the others.
    const RefusedCase refused[] = {
        {"missing", (directory / "missing.ch8").string(),
         "Cannot open rom: No such file or directory"},
        {"empty", writeRom({}, "empty.ch8"), "Rom is empty: the file holds no bytes."},
        {"two stars", writeRom({'*', '*', 0x12, 0x00}, "stars.ch8"),
         "Corrupt rom or not a chip8 rom."},
        {"too large", writeRom(std::vector<std::uint8_t>(4000, 1), "large.ch8"),
         "Rom is too large: at most 3584 bytes fit in memory."},
    };
    for (const RefusedCase& c : refused) {
        SCOPED_TRACE(c.name);
        host = NoneHost{};
        EXPECT_FALSE(replaceRomFile(machine, c.path.c_str(), 1));
        EXPECT_EQ(host.errorBoxes, std::vector<std::string>{c.text});
        EXPECT_EQ(host.geometryUpdates, 0) << "nothing was reset";
        // Compares the whole object byte by byte, so a change in a field that no other check names
        // is caught too.
        EXPECT_EQ(std::memcmp(&machine, &running, sizeof machine), 0);
    }

    host = NoneHost{};
    EXPECT_TRUE(replaceRomFile(machine, writeRom({0xA1, 0xA2}, "new.ch8").c_str(), 1));
    EXPECT_EQ(host.geometryUpdates, 1);
    EXPECT_EQ(machine.V[0], 0);
    EXPECT_EQ(machine.pc, 0x200u);
    EXPECT_EQ(machine.display[7], 0);
    // The zeros at 0x202 show the difference from a plain load: the old rom's 0x12 there was wiped
    // by the reset.
    EXPECT_EQ(memoryAt(0x200, 4), (std::vector<std::uint8_t>{0xA1, 0xA2, 0, 0}));
    EXPECT_EQ(machine.romEnd, 0x202u);
    EXPECT_EQ(machine.stepCounter, 4u);
}

TEST_F(RomTest, LoadedRomRunsFromTheRomStart) {
    // Must come before the load, because a reset clears the rom and the fonts.
    machine.resetMachine(1);
    loadRomFile(machine, writeRom({0x6A, 0x05, 0xFA, 0x29}).c_str());
    step(2);
    EXPECT_EQ(machine.V[0xA], 5);
    EXPECT_EQ(machine.I, 25u);
    EXPECT_EQ(memoryAt(machine.I, 5), (std::vector<std::uint8_t>{0xF0, 0x80, 0xF0, 0x10, 0xF0}));
}

// What every front end refuses before it loads a file: one that is plainly something else.
TEST(PlainlyNoRom, OtherFormatsAndEndingsAreRefusedAndRomsWithOrWithoutAnEndingPass) {
    // The length is given because the literal holds zero bytes, at which a string built from the
    // bare pointer would end; `game` even starts with one.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    const std::string game("\x00\xE0\xA2\x2A\x60\x0C\x61\x08", 8); // CLS; LD I; LD V0; LD V1
    // The bytes are judged before the name: a PNG called shot.png is refused as an image, not for
    // its ending. Endings are compared in lower case, so Game.JPEG is reported as .jpeg. A tail of
    // digits is no ending, as in "v1.1", but .8o has a letter and is one.
    const struct {
        const char* name;
        std::string head;
        const char* refusal; // empty: may be a rom
    } cases[] = {
        {"/home/me/roms/Br8kout.ch8", game, ""},
        {"BR8KOUT.CH8", game, ""},
        {"pong.c8", game, ""},
        {"ant.sc8", game, ""},
        {"t8nks.xo8", game, ""},
        {"collection/pong.bin", game, ""},
        {"PONG", game, ""},                     // no extension: many roms have none
        {"Brix v1.1", game, ""},                // digits alone make no extension
        {"Pong (1 player).old copy", game, ""}, // nor does a tail with spaces
        {".hidden", game, ""},
        {"/a.dir/rom", game, ""}, // a dot in a folder's name
        {"short.ch8", std::string("\x12", 1), ""},
        {"shot.png", png, "Not a rom: the file is a PNG image."},
        {"renamed.ch8", png, "Not a rom: the file is a PNG image."},
        {"photo", "\xFF\xD8\xFF\xE0\x00\x10JFIF", "Not a rom: the file is a JPEG image."},
        {"anim.ch8", "GIF89a\x01\x00", "Not a rom: the file is a GIF image."},
        {"old.ch8", "GIF87a\x01\x00", "Not a rom: the file is a GIF image."},
        {"roms.ch8", std::string("PK\x03\x04\x14\x00", 6), "Not a rom: the file is a ZIP archive."},
        {"manual.ch8", "%PDF-1.7", "Not a rom: the file is a PDF document."},
        {"tavik",
         std::string("\x7f"
                     "ELF\x02\x01\x01\x00",
                     8),
         "Not a rom: the file is a program (ELF)."},
        {"notes.txt", game,
         "Not a rom: a file ending in .txt is none (roms end in .ch8, .c8, .sc8, .xo8 or "
         "nothing)."},
        {"Game.JPEG", game,
         "Not a rom: a file ending in .jpeg is none (roms end in .ch8, .c8, .sc8, .xo8 or "
         "nothing)."},
        {"source.8o", game,
         "Not a rom: a file ending in .8o is none (roms end in .ch8, .c8, .sc8, .xo8 or "
         "nothing)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(plainlyNoRom(c.name, reinterpret_cast<const std::uint8_t*>(c.head.data()),
                               c.head.size()),
                  c.refusal);
    }
}

} // namespace
