/*
 * Replaces the global operator new and delete so that held bytes and their peak are kept in two
 * atomics, which AllocationMeter compares with the count at its start.
 */
#include "tests/platform/core/AllocationMeter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> g_held{0};
std::atomic<std::size_t> g_peak{0};

void* counted(std::size_t size) {
    // A size of zero must still give a non-null pointer, and malloc(0) may return null.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) throw std::bad_alloc();
    const std::size_t held = g_held += malloc_usable_size(p);
    // A failed exchange reloads peak, so the loop ends once another thread has stored a higher
    // one.
    for (std::size_t peak = g_peak; held > peak && !g_peak.compare_exchange_weak(peak, held);) {
    }
    return p;
}

void uncounted(void* p) noexcept {
    if (p == nullptr) return;
    g_held -= malloc_usable_size(p);
    std::free(p);
}

}  // namespace

// The forms the others (arrays, nothrow, sized delete) reach through.
void* operator new(std::size_t size) {
    return counted(size);
}
void* operator new[](std::size_t size) {
    return counted(size);
}
void operator delete(void* p) noexcept {
    uncounted(p);
}
void operator delete[](void* p) noexcept {
    uncounted(p);
}
void operator delete(void* p, std::size_t) noexcept {
    uncounted(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    uncounted(p);
}

namespace zk::test {

AllocationMeter::AllocationMeter() : start_(g_held) {
    // The peak is shared: a new meter restarts it for meters still alive.
    g_peak = start_;
}

std::size_t AllocationMeter::peakAbove() const {
    const std::size_t peak = g_peak;
    return peak > start_ ? peak - start_ : 0;
}

}  // namespace zk::test
