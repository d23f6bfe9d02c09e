/*
 * Adds stderr messages, scheduled keys and frame recording to NoneHost; the runner must keep
 * `stepsRun` current for the keys to match.
 */
#include "tools/headless/host.h"

#include "core/machine.h"

#include <cstdio>

void HeadlessHost::showErrorBox(const char* text) {
    NoneHost::showErrorBox(text);
    std::fprintf(stderr, "tavik-headless: %s\n", text);
}

void HeadlessHost::refreshKeys(Machine& machine) {
    NoneHost::refreshKeys(machine);
    // `stepsRun` counts finished steps: at 0, the keys are set for step 1.
    keySchedule_.apply(stepsRun + 1, machine.keys);
}

void HeadlessHost::frameSound(Machine& machine, bool sounding) {
    if (recording != nullptr) {
        recording->recordFrame(machine, sounding);
    }
    if (display != nullptr) {
        recordFramesUpTo(*display, machine, display->frames() + 1);
    }
}

std::string HeadlessHost::shownMessage() const {
    if (messages.empty()) {
        return {};
    }
    const Message& last = messages.back();
    return haltsMachine(last.kind) ? last.text + criticalExitLine : last.text;
}
