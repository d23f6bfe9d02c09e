#pragma once

#include <string>

struct Program;

// Writes the emulated display as a PNG image (presentation/screenshot.h), in the current colour
// of lit cells, into the desktop's pictures folder (or Tavik's data folder's "screenshots"
// without one); returns the text that says where, or why it could not be written.
std::string takeScreenshot(Program& program);

// After each pass of a running rom: the screenshot key takes a screenshot and says where.
void serveScreenshotKey(Program& program);

// Where screenshots and recordings go: the desktop's pictures folder, else Tavik's data
// folder's "screenshots".
std::string screenshotFolder();
