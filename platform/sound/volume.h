#pragma once

#include <cstdint>

// How loud every sound of Tavik is: a volume from 0 to 100 % and a mute that silences all
// sounds without forgetting the volume. Safe from any thread: the tone's device thread reads
// it while the main thread changes it.

inline constexpr int defaultVolume = 100;

// Sets the volume, kept within 0 to 100.
void setSoundVolume(int percent);
int soundVolume();

void setSoundMuted(bool muted);
bool soundMuted();

// The peak of a sample at full volume, scaled to what sounds now: 0 while muted.
std::int16_t scaledAmplitude(std::int16_t full);
