#pragma once

#include <atomic>
#include <cstdint>

// Counts the allocations made through operator new and through SDL's allocator (SDL, SDL_ttf),
// so that a benchmark can show that a frame allocates nothing once it is under way.
extern std::atomic<std::uint64_t> allocationCount;

// Routes SDL's allocations through the counter; call before SDL allocates anything.
void countSdlAllocations();
