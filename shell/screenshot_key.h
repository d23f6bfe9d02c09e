#pragma once

#include <string>

// After each pass of a running rom: the screenshot key writes the emulated display as a PNG
// image (presentation/screenshot.h), in the current colour of lit cells, into the desktop's
// pictures folder (or Tavik's data folder's "screenshots" without one), and says where.
void serveScreenshotKey();

// Where screenshots and recordings go: the desktop's pictures folder, else Tavik's data
// folder's "screenshots".
std::string screenshotFolder();
