/*
 * Looks up decoded pictures by path, decoding on a miss and keeping the pixels if they fit the
 * budget.
 */
#include "engine/render/PictureCache.hpp"

#include "engine/core/WorldSettings.hpp"
#include "engine/render/Texture.hpp"

namespace candy {

std::size_t PictureCache::budget() const {
    return cacheBudget(world_, "render.pictureCacheMB");
}

const PictureCache::Picture* PictureCache::find(const std::string& path, std::string& error) {
    if (const Picture* kept = kept_.find(path)) return kept;
    Picture p;
    ++decodes_;
    auto decoded = std::make_shared<std::vector<std::uint8_t>>();
    if (!decodePictureFile(path, p.width, p.height, *decoded, error)) return nullptr;
    const std::size_t size = decoded->size();
    p.pixels = std::move(decoded);
    const std::size_t limit = budget();
    // An oversized picture lives in scratch_ until another replaces it, so with a budget of 0
    // find() still works but decodes every time.
    if (size > limit) {
        scratch_ = std::move(p);
        return &scratch_;
    }
    return kept_.keep(path, std::move(p), size, limit);
}

} // namespace candy
