// What a host inside another front end keeps of the machine's messages: the halting ones, without
// the desktop's line about exiting, and nothing of the desktop's overlay.
#include "play/embedded_host.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The sound and the keys are each front end's own; these tests need neither.
class QuietHost : public EmbeddedHost {
  public:
    void beep() override {}
    void setTone(bool) override {}
    void refreshKeys(Machine&) override {}
};

TEST(EmbeddedHost, KeepsTheHaltingTextWithoutTheExitLine) {
    const std::string withExit = std::string("Fault at 0x200") + criticalExitLine;
    struct Case {
        const char* name;
        MessageKind kind;
        std::string text;
        std::string kept;
    };
    const Case cases[] = {
        {"a fault, with the exit line", MessageKind::critical, withExit, "Fault at 0x200"},
        {"an exit, with the exit line", MessageKind::exit, withExit, "Fault at 0x200"},
        {"a fault without it", MessageKind::critical, "Fault", "Fault"},
        {"the exit line alone", MessageKind::critical, criticalExitLine, ""},
        {"the line not at the end", MessageKind::critical, withExit + "!", withExit + "!"},
        {"feedback", MessageKind::feedback, "Saved", "before"},
        {"the menu", MessageKind::menu, "Reset\nQuit", "before"},
    };
    for (const Case& c : cases) {
        QuietHost host;
        host.haltText = "before";
        host.showMessage(c.text.c_str(), c.kind);
        EXPECT_EQ(host.haltText, c.kept) << c.name;
    }
    QuietHost host;
    host.showErrorBox("Out of memory");
    EXPECT_EQ(host.haltText, "Out of memory");
}

} // namespace
