/*
 * Recycles small memory blocks through per-thread free lists, one for each 64-byte step of size.
 * Both calls work out the list from the size, so a block must be released with the size it was
 * allocated with.
 */
#include "engine/time/RoutineMemory.hpp"

#include <array>
#include <new>

namespace candy::routineMemory {

namespace {

constexpr std::size_t kGrain = 64;        // block sizes are multiples of this
constexpr std::size_t kClasses = 32;      // up to 2 KB; larger frames go to the heap
constexpr std::size_t kKeptPerClass = 64; // blocks kept beyond that are freed

struct FreeBlock {
    FreeBlock* next;
};

struct Lists {
    std::array<FreeBlock*, kClasses> heads{};
    std::array<std::size_t, kClasses> counts{};
    ~Lists() {
        for (FreeBlock* head : heads)
            while (head) {
                FreeBlock* next = head->next;
                ::operator delete(head);
                head = next;
            }
    }
};

thread_local Lists lists;

// Sizes 1 to 64 give class 0 and 65 gives 1. Zero would wrap round to a huge class, so both
// callers pass 1 instead.
std::size_t classOf(std::size_t size) {
    return (size + kGrain - 1) / kGrain - 1;
}

} // namespace

void* allocate(std::size_t size) {
    const std::size_t c = classOf(size == 0 ? 1 : size);
    if (c >= kClasses) return ::operator new(size);
    if (FreeBlock* b = lists.heads[c]) {
        lists.heads[c] = b->next;
        --lists.counts[c];
        return b;
    }
    // The full class size is taken, not just the request, so that the block can later serve any
    // size of its class.
    return ::operator new((c + 1) * kGrain);
}

void release(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t c = classOf(size == 0 ? 1 : size);
    if (c >= kClasses || lists.counts[c] >= kKeptPerClass) {
        ::operator delete(block);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    b->next = lists.heads[c];
    lists.heads[c] = b;
    ++lists.counts[c];
}

} // namespace candy::routineMemory
