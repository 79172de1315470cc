#pragma once
// Files named from outside (on the command line): read whole, but only when they are regular
// files under a size cap. A folder, a device (/dev/zero) or a FIFO is refused before it is
// opened, so that no read blocks for ever or grows without end, and the read itself stops at the
// cap should the file grow meanwhile.

#include <cstddef>
#include <string>

namespace candy {

constexpr std::size_t kMaxInputFileBytes = 16 * 1024 * 1024;

// The whole of the file at `path` into `out`; false with `error` ("is a folder, not a file",
// "is larger than 16 MB", …) when it cannot be read as such.
bool readInputFile(const std::string& path, std::string& out, std::string& error,
                   std::size_t maxBytes = kMaxInputFileBytes);

} // namespace candy
