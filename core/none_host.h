#pragma once

#include "core/host.h"

#include <string>
#include <vector>

// A host that shows, draws and plays nothing and records what the machine asked of it: the
// tests read the record, the headless runner prints the last message.
class NoneHost : public Host {
  public:
    struct Message {
        std::string text;
        MessageKind kind;
    };

    void showMessage(const char* text, MessageKind kind) override {
        // Built in place: GCC 12 takes the move of a temporary message with a long text for a
        // read past its short-string buffer and warns where the build optimises across files.
        Message& message = messages.emplace_back();
        message.text = text;
        message.kind = kind;
    }
    void renderFrame(const Machine&) override { ++renderedFrames; }
    void updateDisplayGeometry(const Machine&) override { ++geometryUpdates; }
    void showErrorBox(const char* text) override { errorBoxes.push_back(text); }
    void beep() override { ++beeps; }
    void setTone(bool on) override { tones.push_back(on); }
    void refreshKeys(Machine&) override { ++keyRefreshes; }

    std::vector<Message> messages;
    std::vector<std::string> errorBoxes;
    int renderedFrames = 0;
    int geometryUpdates = 0;
    unsigned long long beeps = 0;
    std::vector<bool> tones; // every setTone, in order
    unsigned long long keyRefreshes = 0;
};
