#pragma once
// Counts heap allocations made through operator new while a counter is alive (the test binary
// replaces the global operator new; see AllocationCounter.cpp).

#include <cstddef>

namespace candy::test {

class AllocationCounter {
  public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;
    std::size_t count() const;
};

} // namespace candy::test
