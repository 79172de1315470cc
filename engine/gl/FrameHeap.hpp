#pragma once
// The software rasteriser gathers each frame's triangles in blocks of heap memory and frees them
// when the frame has been drawn: megabytes a frame in a busy level. The C library's allocator
// then hands the freed top of the heap back to the system and takes it again in the next frame,
// and every page taken again costs a page fault (an eighth of a frame in the donut shop). The
// window keeps that memory for the next frame instead (see keepFrameHeap).

#include <cstddef>

namespace candy::gl {

// What is kept: freed memory at the top of the heap up to this much stays reserved for later
// allocations, and allocations up to kFrameHeapMapped come from the heap rather than from
// mappings of their own (which are unmapped at every free).
inline constexpr std::size_t kFrameHeapKept = std::size_t{64} << 20;
inline constexpr std::size_t kFrameHeapMapped = std::size_t{32} << 20;

// Sets the allocator to keep freed frame memory (once; the C library's allocator only, elsewhere
// it does nothing). True when it was set.
bool keepFrameHeap();

} // namespace candy::gl
