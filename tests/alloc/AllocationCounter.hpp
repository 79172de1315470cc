#pragma once
// Counts the calls of the global operator new made by the calling thread while a count is open.
// This binary replaces operator new (AllocationCounter.cpp) for these tests alone; the main
// test binary keeps the standard one.

#include <cstdint>

namespace candy::test {

class AllocationCount {
  public:
    AllocationCount();
    ~AllocationCount();
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;
    // Allocations so far in this count.
    std::uint64_t allocations() const;

  private:
    std::uint64_t start_;
};

} // namespace candy::test
