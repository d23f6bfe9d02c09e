// Loads a fuzzed key map through the input library's store, over Tavik's own default map. A map
// that loads must come back unchanged after a save and a second load: anything else means a
// user's remapping is lost or changed by the program's own save.
#include "input/input_init.h"
#include "platform/input_library/control_map.h"
#include "platform/input_library/joyvex.h"
#include "platform/input_library/map_store.h"
#include "shell/settings/settings_store.h"
#include "tests/fuzz/private_dir.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The action map and codes the program hands to the input library at start-up.
ControlMap tavikDefaults() {
    InputConfig config;
    config.actionMaps.push_back(ActionMap{"Default", actionCount, actionTable});
    for (std::uint32_t code = firstActionCode; code <= lastActionCode; ++code) {
        config.actionCodes.push_back(code);
    }
    ControlMap map;
    if (!defaultControlMap(config, &map)) {
        std::abort();
    }
    return map;
}

void abortOnDifference(const ControlMap& loaded, const ControlMap& reloaded) {
    if (loaded.bindings.size() != reloaded.bindings.size()) {
        std::abort();
    }
    for (std::size_t i = 0; i < loaded.bindings.size(); ++i) {
        const Binding& before = loaded.bindings[i];
        const Binding& after = reloaded.bindings[i];
        if (before.key != after.key || !(before.pad == after.pad)) {
            std::fprintf(stderr, "%s changed in a save: key %d pad %d/%d became key %d pad %d/%d\n",
                         before.storeName.c_str(), before.key, static_cast<int>(before.pad.kind),
                         before.pad.index, after.key, static_cast<int>(after.pad.kind),
                         after.pad.index);
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ControlMap defaults = tavikDefaults();
    writeWholeFile(privateSettingsFile(), data, size);

    ControlMap loaded = defaults;
    if (!loadControlMap(settingsKey, &loaded)) {
        return 0;
    }
    if (!saveControlMap(settingsKey, loaded)) {
        std::fputs("saveControlMap failed on a file that loaded\n", stderr);
        std::abort();
    }
    ControlMap reloaded = defaults;
    if (!loadControlMap(settingsKey, &reloaded)) {
        std::fputs("a saved key map no longer loads\n", stderr);
        std::abort();
    }
    abortOnDifference(loaded, reloaded);
    return 0;
}
