#pragma once

#include "platform/gtk/modal.h"
#include "tests/support/private_display.h"

#include <gtest/gtest.h>

// A private X display with openbox on it and GTK started there, for the whole of one test
// program: the dialogs' tests need a desktop that gives windows the focus, as users have.
class GtkDesktopEnvironment : public testing::Environment {
  public:
    void SetUp() override {
        started = display.start(PrivateDisplay::WindowManager::openbox) && gtkReady();
    }
    void TearDown() override { display.stop(); }
    PrivateDisplay display;
    // False when the display or GTK could not start: the tests then fail at their start.
    bool started = false;
};

// Registers the environment with the test program; gtest owns it.
inline GtkDesktopEnvironment* addGtkDesktopEnvironment() {
    return static_cast<GtkDesktopEnvironment*>(
        testing::AddGlobalTestEnvironment(new GtkDesktopEnvironment));
}
