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
    const int width = tex.width();
    const int x0 = std::max(x, 0), x1 = std::min(x + w, width);
    const int y0 = std::max(y, 0), y1 = std::min(y + h, tex.height());
    std::int64_t delta = 0;
    for (int row = y0; row < y1; ++row) {
        for (int col = x0; col < x1; ++col) {
            const size_t blue =
                (static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(col)) * 4 + 2;
            const int before = px[blue];
            tex.setPixel(col, row, c);
            delta += px[blue] - before;
        }
    }
    tex.apply();
    e.sum += delta;
    e.version = tex.version();
}

} // namespace candy
