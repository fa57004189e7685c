/*
 * Replaces the global operator new with one that raises an atomic counter before calling malloc.
 * Under AddressSanitizer the replacement is compiled out and the count stays 0.
 */
#include "tkTestAllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

static std::atomic<long> allocationCount{0};

#if defined(__SANITIZE_ADDRESS__)
bool tkTestCountsAllocations() { return false; }
#else
bool tkTestCountsAllocations() { return true; }

// The replacements pair malloc with free themselves, which GCC cannot see through.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++allocationCount;
    // A size of 0 still asks for 1 byte, because operator new must not return null.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
#endif

long tkTestAllocationCount() { return allocationCount.load(); }
