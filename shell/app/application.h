#pragma once

#include "platform/window/window.h"
#include "shell/app/command_line.h"

struct Program;

// Start-up and shutdown around the main loop.

// Names the program to the window system before the window exists: the X11 window class and
// SDL's application name are "Tavik", which the desktop file's StartupWMClass matches.
void registerWindowClass();

// The renderer, the input library, what follows every dialog, the machine reset and the stored
// settings, in this order.
// False at the first that fails; it has told the user where it has something to say.
bool initApplication(Program& program);

// Shows the cursor again, ends a critical message still up, then releases the renderer, the
// input library and the window.
void shutdownApplication(Program& program);

// Paint redraws the display buffer; Destroy ends the program. `context` is the Program.
void mainWindowProc(WindowMessage message, void* context);

// The program's exit statuses.
inline constexpr int exitSuccess = 0;         // Quit, the window closed, --help, --version
inline constexpr int exitStartupFailed = 1;   // no display, no font, no device, no input library
inline constexpr int exitBadArguments = 2;    // a command line that cannot be run
inline constexpr int exitCriticalMessage = 3; // the program ended after a critical message

// The whole run of `program`: its machine's host, the window, start-up, the rom of the command
// line, the main loop, the shutdown. Returns the program's exit status.
int runApplication(Program& program, const CommandLine& commandLine);
