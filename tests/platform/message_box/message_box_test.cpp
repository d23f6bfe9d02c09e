#include "core/host.h"
#include "platform/message_box/message_box.h"

#include <gtest/gtest.h>

namespace {

// Without any display the box cannot be shown; the text must still reach the user on stderr,
// and the call must return rather than wait for a box that never appears.
TEST(MessageBox, TextReachesStderrWhenNoBoxCanBeShown) {
    testing::internal::CaptureStderr();
    messageBox(true, "Corrupt rom or not a chip8 rom.", "Tavik", BoxIcon::Error);
    messageBox(false, "Second line\nof a longer text", "Error", BoxIcon::Information);
    showErrorBox("Stack overflow!");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Tavik: Corrupt rom or not a chip8 rom.\n"
                                                      "Error: Second line\nof a longer text\n"
                                                      "Tavik: Stack overflow!\n");
}

} // namespace
