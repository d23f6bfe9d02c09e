// Runs a fuzzed rom on the core as the program's main loop does, under one of the profiles, with
// a fuzzed schedule of held keys and one of several register delays.
//
// Input: byte 0 picks the register delay, byte 1 the profile, byte 2 the number of key holds
// (0-8), then three bytes per hold (key in the low nibble, first pass / 80, length / 8); the rest
// is the rom, written to a file and loaded through the file path that "Load rom" takes. Whether
// the loader takes the rom is checked against the profile's memory: every file that fits and
// is not marked as no rom is taken, every other one refused.
#include "core/emulation_pass.h"
#include "core/machine.h"
#include "platform/rom_file/rom_file.h"
#include "tests/fuzz/private_dir.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int passLimit = 20'000;
constexpr std::int32_t registerDelays[] = {0, 1, 7, Machine::defaultRegisterDelay, 255, 5000};
constexpr std::size_t maxHolds = 8;

struct Hold {
    int key;
    int from; // first pass held, counted from 1
    int to;   // last pass held
};

// No window, no sound, no box: the machine halts itself on a critical message. The keys follow
// the schedule of holds, refreshed once a pass as the program's input library does.
class ScheduleHost : public Host {
  public:
    explicit ScheduleHost(const std::vector<Hold>& holds) : holds(holds) {}

    void showMessage(const char*, MessageKind) override {}
    void renderFrame(const Machine&) override {}
    void updateDisplayGeometry(const Machine&) override {}
    void showErrorBox(const char*) override {}
    void beep() override {}
    void setTone(bool) override {}
    void refreshKeys(Machine& machine) override {
        ++pass;
        for (std::uint8_t& key : machine.keys) {
            key = 0;
        }
        for (const Hold& hold : holds) {
            if (pass >= hold.from && pass <= hold.to) {
                machine.keys[hold.key] = 1;
            }
        }
    }

  private:
    const std::vector<Hold>& holds;
    int pass = 0;
};

// Whether the loader must take a rom of these bytes on a machine of `profile`.
bool takenBy(Profile profile, const std::uint8_t* rom, std::size_t size) {
    const bool marked = size >= 2 && rom[0] == '*' && rom[1] == '*';
    return size > 0 && size <= profileInfo(profile).memorySize - Machine::romStart && !marked;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    const std::int32_t delay = registerDelays[data[0] % std::size(registerDelays)];
    const Profile profile = profiles[data[1] % std::size(profiles)].profile;
    const std::size_t holdCount = data[2] % (maxHolds + 1);
    std::size_t offset = 3;
    std::vector<Hold> holds;
    for (std::size_t i = 0; i < holdCount && offset + 3 <= size; ++i, offset += 3) {
        const int from = data[offset + 1] * 80 + 1;
        holds.push_back({data[offset] & 0xF, from, from + data[offset + 2] * 8});
    }

    static const std::string romPath = privateDirectory() + "/fuzz.ch8";
    writeWholeFile(romPath, data + offset, size - offset);
    // A fresh machine with a fixed seed, so that each input runs alone and the same way every time.
    ScheduleHost host(holds);
    Machine machine(host);
    machine.registerDelay = delay;
    machine.setProfile(profile);
    const bool taken = replaceRomFile(machine, romPath.c_str(), 1);
    if (taken != takenBy(profile, data + offset, size - offset)) {
        const std::string_view name = profileInfo(profile).name;
        std::fprintf(stderr, "the loader %s a rom of %zu bytes under %.*s\n",
                     taken ? "took" : "refused", size - offset, static_cast<int>(name.size()),
                     name.data());
        std::abort();
    }
    if (taken) {
        for (int pass = 1; pass <= passLimit && runEmulationPass(machine); ++pass) {
        }
    }
    return 0;
}
