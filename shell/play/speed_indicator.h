#pragma once

#include <cstdint>

// The speed indicator: a line in the top-left corner, over the running rom's picture, with the
// frames and instructions per second, the profile and the percentage of real time, renewed
// once a second. Hidden, it measures nothing.

// The indicator's key: shows it, or hides it.
void toggleSpeedIndicator();

bool speedIndicatorShown();

// One pass of the running rom, in which `instructions` ran; only while the indicator shows.
void countSpeed(std::uint64_t instructions);
