#pragma once

#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/types.h>

// Each test gets an empty XDG_CONFIG_HOME of its own, removed afterwards.
class ConfigHomeTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The file that stands for the key "Software\Brannick\Tavik".
    std::string settingsFile() const { return root + "/Brannick/Tavik.conf"; }

    static void writeFile(const std::string& path, const std::string& text);
    static std::string readFile(const std::string& path);

    // Starts `body` in a forked child that exits with what it returns; with `asNobody`, a child
    // of a test run as root first becomes the unprivileged user "nobody" (exit status 3 when it
    // cannot). waitChild gives the exit status, -1 when the child did not exit.
    static pid_t startChild(const std::function<int()>& body, bool asNobody = false);
    static int waitChild(pid_t child);

    // Kills a child that runs `save(n)` for n = 0, 1, 2... without end, `trials` times, each time
    // with SIGKILL at a random moment once its first save is done, so that most kills land in
    // the middle of a save. Returns every name in `folder` that a kill left there but those that
    // `expected` accepts (the saved file itself, say), with `check` run after each kill for what
    // the saved file must hold.
    static std::set<std::string>
    namesLeftByKilledSaves(const std::string& folder, const std::function<void(int)>& save,
                           int trials, const std::function<bool(const std::string&)>& expected,
                           const std::function<void()>& check);

    std::string root;
};
