// The flag registers that a rom stores with FX75 outlast its run: the next start of the same
// rom finds them, under a profile with registers of its own and while the user keeps them.
#include "shell/app/program.h"
#include "shell/menu/menu.h"
#include "tests/shell/shell_fixture.h"

#include <fstream>
#include <sstream>

namespace {

// 6042 6107 F175 1206: V0 = 0x42 and V1 = 7 into the flag registers, then a loop.
const std::vector<std::uint8_t> storingRom = {0x60, 0x42, 0x61, 0x07, 0xF1, 0x75, 0x12, 0x06};

class KeptFlagsTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        program.playSettings.profile = {.profile = Profile::superChipModern};
    }

    // Runs the storing rom into its loop and a pass further, by when its flags are written.
    bool runPastTheStore() {
        if (!runPassesUntil([this] { return program.machine.pc == 0x206; })) {
            return false;
        }
        runPasses(1);
        return true;
    }

    std::string flagsFile() const {
        for (const auto& entry :
             std::filesystem::directory_iterator(folder / "Brannick/Tavik/flags")) {
            return entry.path().string();
        }
        return {};
    }

    static std::string readText(const std::string& path) {
        std::ostringstream text;
        text << std::ifstream(path, std::ios::binary).rdbuf();
        return text.str();
    }
};

TEST_F(KeptFlagsTest, TheFlagsARomStoredAreThereAtItsNextStart) {
    const std::string rom = writeRom(storingRom);
    ASSERT_TRUE(startRom(program, rom.c_str()));
    ASSERT_TRUE(runPastTheStore());
    const std::string file = flagsFile();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(readText(file), "42 07 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n");

    // Another rom starts with its own (none), the first one again with what it stored.
    ASSERT_TRUE(startRom(program, writeRom({0x12, 0x00}, "other.ch8").c_str()));
    EXPECT_EQ(program.machine.flagRegisters[0], 0);
    ASSERT_TRUE(startRom(program, rom.c_str()));
    EXPECT_EQ(program.machine.flagRegisters[0], 0x42);
    EXPECT_EQ(program.machine.flagRegisters[1], 7);
}

TEST_F(KeptFlagsTest, NothingIsKeptWhenTheUserSaysNoOrUnderTavik) {
    for (const bool tavik : {false, true}) {
        SCOPED_TRACE(tavik ? "Tavik" : "not kept");
        program.playSettings.keepFlagRegisters = tavik;
        if (tavik) {
            program.playSettings.profile = {.profile = Profile::tavik};
        }
        ASSERT_TRUE(startRom(program, writeRom(storingRom).c_str()));
        ASSERT_TRUE(runPastTheStore());
        EXPECT_FALSE(std::filesystem::exists(folder / "Brannick/Tavik/flags"));
    }
}

// Flags the rom changes outside a pass that runs it (steps of the debugger) are written when it
// is closed; flags changed after the user stopped keeping them are not.
TEST_F(KeptFlagsTest, TheFlagsChangedBeforeTheRomClosesAreKeptWhileTheUserKeepsThem) {
    const std::string rom = writeRom(storingRom);
    ASSERT_TRUE(startRom(program, rom.c_str()));
    ASSERT_TRUE(runPastTheStore());
    const std::string file = flagsFile();
    ASSERT_FALSE(file.empty());

    program.machine.flagRegisters[2] = 0x55;
    ASSERT_TRUE(startRom(program, writeRom({0x12, 0x00}, "other.ch8").c_str()));
    EXPECT_EQ(readText(file), "42 07 55 00 00 00 00 00 00 00 00 00 00 00 00 00\n");

    ASSERT_TRUE(startRom(program, rom.c_str()));
    program.playSettings.keepFlagRegisters = false;
    program.machine.flagRegisters[2] = 0x66;
    runPasses(1);
    ASSERT_TRUE(startRom(program, writeRom({0x12, 0x00}, "other.ch8").c_str()));
    EXPECT_EQ(readText(file), "42 07 55 00 00 00 00 00 00 00 00 00 00 00 00 00\n");
}

TEST_F(KeptFlagsTest, ADamagedFileIsIgnoredAndReplaced) {
    const std::string rom = writeRom(storingRom);
    ASSERT_TRUE(startRom(program, rom.c_str()));
    ASSERT_TRUE(runPastTheStore());
    const std::string file = flagsFile();
    ASSERT_FALSE(file.empty());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "not flags";
    testing::internal::CaptureStderr();
    ASSERT_TRUE(startRom(program, rom.c_str()));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("could not be read"), std::string::npos) << said;
    EXPECT_EQ(program.machine.flagRegisters[0], 0);
    ASSERT_TRUE(runPastTheStore());
    EXPECT_EQ(readText(file), "42 07 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n");
}

} // namespace
