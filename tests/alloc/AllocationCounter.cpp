/*
 * Replaces the global operator new and delete for the whole binary and counts allocations while a
 * count is open. The forms of new go through two helpers over malloc and aligned_alloc, and the
 * forms of delete end in free, which accepts memory from both. The counter and the number of open
 * counts belong to one thread, so an AllocationCount must be read and destroyed on the thread that
 * made it.
 */
#include "alloc/AllocationCounter.hpp"

#include <cstdlib>
#include <new>

namespace {

// Never reset: a count notes the value at its start and subtracts it later, so nested counts do
// not disturb each other.
thread_local std::uint64_t allocationsMade = 0;
thread_local int openCounts = 0;

// One function for every counted allocation: a debugger's breakpoint on it shows where they come
// from (gdb -ex 'break candyCountedAllocation' build/dev/tests/candyshop_alloc_tests).
[[gnu::noinline]] void candyCountedAllocation() {
    ++allocationsMade;
    asm volatile("");
}

void* allocate(std::size_t size) {
    // Counted before malloc is tried, so an allocation that fails counts too.
    if (openCounts > 0) candyCountedAllocation();
    // malloc(0) may return null, which would be taken for a lack of memory below, while operator
    // new must give a real pointer for size 0.
    if (size == 0) size = 1;
    if (void* p = std::malloc(size)) return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t align) {
    if (openCounts > 0) candyCountedAllocation();
    const auto a = static_cast<std::size_t>(align);
    // The size is rounded up to a multiple of the alignment, as aligned_alloc asks: 20 bytes at 16
    // become (20 + 15) / 16 * 16 = 32.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return allocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return allocateAligned(size, align);
}
// The no-throw forms too, so that every form of new and delete here pairs malloc with free.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // An exception leaving a noexcept function would end the program, so bad_alloc becomes null
    // here.
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return allocateAligned(size, align);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return allocateAligned(size, align);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace candy::test {

AllocationCount::AllocationCount() : start_(allocationsMade) {
    // A depth and not a flag: when an inner count closes, the outer one goes on counting.
    ++openCounts;
}
AllocationCount::~AllocationCount() {
    --openCounts;
}
std::uint64_t AllocationCount::allocations() const {
    return allocationsMade - start_;
}

} // namespace candy::test
