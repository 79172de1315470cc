#include "minigames/BlueSums.hpp"

#include <algorithm>

namespace candy {

std::int64_t blueByteSum(const Texture& tex) {
    const auto& px = tex.pixels();
    std::int64_t sum = 0;
    for (size_t i = 2; i < px.size(); i += 4)
        sum += px[i];
    return sum;
}

BlueSums::Entry& BlueSums::entryFor(Texture& tex) {
    // Textures that are gone leave their entries behind; a level paints only a few.
    std::erase_if(entries_, [](const Entry& e) { return !e.texture; });
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.texture.get() == &tex; });
    if (it == entries_.end()) {
        entries_.push_back({&tex, 0, 0});
        it = entries_.end() - 1;
    }
    if (it->version != tex.version()) {
        it->sum = blueByteSum(tex);
        it->version = tex.version();
    }
    return *it;
}

std::int64_t BlueSums::sum(Texture& tex) {
    return entryFor(tex).sum;
}

void BlueSums::stamp(Texture& tex, int x, int y, int w, int h, Color c) {
    Entry& e = entryFor(tex);
    const auto& px = tex.pixels();
    const size_t width = static_cast<size_t>(tex.width());
    const int x0 = std::max(x, 0), x1 = std::min(x + w, tex.width());
    const int y0 = std::max(y, 0), y1 = std::min(y + h, tex.height());
    // What the stamp takes away, then what it puts in its place.
    std::int64_t before = 0;
    for (int row = y0; row < y1; ++row) {
        const size_t start = (static_cast<size_t>(row) * width + static_cast<size_t>(x0)) * 4 + 2;
        for (int col = x0; col < x1; ++col)
            before += px[start + static_cast<size_t>(col - x0) * 4];
    }
    tex.fillRect(x, y, w, h, c);
    tex.apply();
    const std::int64_t texels = std::max(x1 - x0, 0) * std::max(y1 - y0, 0);
    // The pixels may have moved: a texture sharing them copies them before it is painted on.
    const std::int64_t blue =
        texels ? tex.pixels()[(static_cast<size_t>(y0) * width + static_cast<size_t>(x0)) * 4 + 2] : 0;
    e.sum += blue * texels - before;
    e.version = tex.version();
}

} // namespace candy
