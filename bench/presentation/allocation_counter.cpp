/*
 * Replaces the global operator new and delete and gives SDL matching wrappers, so that both paths
 * raise one counter and then use the C heap.
 */
#include "bench/presentation/allocation_counter.h"

#include <SDL.h>
#include <cstdlib>
#include <new>

std::atomic<std::uint64_t> allocationCount{0};

void* operator new(std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like failure here, so a zero size asks for one
    // byte.
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

namespace {

void* countedMalloc(std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}

void* countedCalloc(std::size_t count, std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return std::calloc(count, size);
}

// Counts one per call, even when the block is resized in place or shrinks.
void* countedRealloc(void* block, std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return std::realloc(block, size);
}

} // namespace

void countSdlAllocations() {
    SDL_SetMemoryFunctions(countedMalloc, countedCalloc, countedRealloc, std::free);
}
