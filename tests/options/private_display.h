#pragma once

#include <string>
#include <sys/types.h>

// An Xvfb server on a display number of its own, for tests that show real GTK dialogs.
class PrivateDisplay {
  public:
    // Starts the server and sets DISPLAY to it; false when no server could be started.
    bool start();
    // Stops the server and waits for it.
    void stop();

  private:
    pid_t server = -1;
};
