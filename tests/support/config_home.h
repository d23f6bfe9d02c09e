#pragma once

#include <gtest/gtest.h>
#include <string>

// Each test gets an empty XDG_CONFIG_HOME of its own, removed afterwards.
class ConfigHomeTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The file that stands for the key "Software\Brannick\Tavik".
    std::string settingsFile() const { return root + "/Brannick/Tavik.conf"; }

    static void writeFile(const std::string& path, const std::string& text);
    static std::string readFile(const std::string& path);

    std::string root;
};
