#pragma once
// Mesa's EGL and llvmpipe keep some of their allocations (the window system's start-up, code
// compiled for shaders on first use) behind pointers that the leak checker cannot follow, as
// their stacks run through generated code. They are the driver's to keep, so sanitizer builds
// do not count allocations made while the window starts, draws or closes. Everything else the
// game allocates, here included, is checked as usual by the headless tests.

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace candy::gl {

class DriverAllocations {
  public:
#if defined(__SANITIZE_ADDRESS__)
    DriverAllocations() {
        __lsan_disable();
    }
    ~DriverAllocations() {
        __lsan_enable();
    }
#else
    DriverAllocations() = default;
#endif
    DriverAllocations(const DriverAllocations&) = delete;
    DriverAllocations& operator=(const DriverAllocations&) = delete;
};

} // namespace candy::gl
