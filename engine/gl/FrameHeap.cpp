#include "engine/gl/FrameHeap.hpp"

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>
#endif

namespace candy::gl {

bool keepFrameHeap() {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    // Both are set: setting either ends the allocator's own moving of the mapping threshold,
    // which would otherwise have raised it past the rasteriser's larger blocks.
    static const bool set = mallopt(M_TRIM_THRESHOLD, static_cast<int>(kFrameHeapKept)) == 1 &&
                            mallopt(M_MMAP_THRESHOLD, static_cast<int>(kFrameHeapMapped)) == 1;
    return set;
#else
    return false;
#endif
}

} // namespace candy::gl
