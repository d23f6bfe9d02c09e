#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the core handed to the host functions during a test.
struct HostRecord {
    struct Message {
        std::string text;
        std::uint8_t flags;
    };
    std::vector<Message> messages;
    std::vector<std::string> errorBoxes;
    int renderedFrames = 0;
    int geometryUpdates = 0;
};

extern HostRecord host;
