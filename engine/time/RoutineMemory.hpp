#pragma once
// Memory for step routines: their coroutine frames and shared states come from free lists of
// blocks kept for reuse, so that a behaviour that starts a routine every few seconds (an idle
// character's looping actions) does not go to the heap each time once the lists hold a few blocks.
// The lists belong to the thread (a world runs on one), hold blocks up to a size and a count, and
// are given back when the thread ends; they keep no game state.

#include <cstddef>

namespace candy::routineMemory {

void* allocate(std::size_t size);
void release(void* block, std::size_t size) noexcept;

// A standard allocator over the same lists (for std::allocate_shared).
template <class T> struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U> Allocator(const Allocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(routineMemory::allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { routineMemory::release(p, n * sizeof(T)); }
    template <class U> bool operator==(const Allocator<U>&) const noexcept { return true; }
};

} // namespace candy::routineMemory
