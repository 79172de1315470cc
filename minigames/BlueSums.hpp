#pragma once
// The painted share of a texture is measured by the sum of its texels' blue channel. Summing a
// whole texture for every stamp costs as much as the texture is big; BlueSums keeps a running
// sum per texture instead, changed by exactly the texels a stamp writes, so a stamp costs as
// much as the brush. Sums are in blue bytes (0..255 a texel), so they are exact: the running sum
// always equals a full re-sum.
//
// A texture changed by anything else is summed in full again the next time it is asked for (it
// notices through the texture's version, which apply() moves on).

#include "engine/core/Object.hpp"
#include "engine/render/Texture.hpp"

#include <cstdint>
#include <vector>

namespace candy {

// The blue bytes of every texel of `tex`, added up: the full re-sum.
std::int64_t blueByteSum(const Texture& tex);

class BlueSums {
  public:
    // The blue byte sum of `tex` as it is now.
    std::int64_t sum(Texture& tex);
    // Writes a `w` x `h` block of colour `c` with its lower left corner at (x, y) into `tex`,
    // applies the change, and keeps the texture's sum up to date (texels outside are left out).
    void stamp(Texture& tex, int x, int y, int w, int h, Color c);

  private:
    struct Entry {
        Ref<Texture> texture;
        std::uint64_t version = 0;
        std::int64_t sum = 0;
    };
    Entry& entryFor(Texture& tex);
    std::vector<Entry> entries_;
};

} // namespace candy
