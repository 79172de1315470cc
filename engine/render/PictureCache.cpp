#include "engine/render/PictureCache.hpp"

#include "engine/platform/Platform.hpp"
#include "engine/render/Texture.hpp"

#include <algorithm>

namespace candy {

std::size_t PictureCache::budget() const {
    Platform* platform = world_.findService<Platform>();
    const int mb = platform ? platform->settings().getInt("render.pictureCacheMB")
                            : Settings::defaults().getInt("render.pictureCacheMB");
    return static_cast<std::size_t>(std::max(mb, 0)) * 1024 * 1024;
}

const PictureCache::Picture* PictureCache::find(const std::string& path, std::string& error) {
    if (auto it = kept_.find(path); it != kept_.end()) {
        ages_.splice(ages_.begin(), ages_, it->second.age);
        return &it->second.picture;
    }
    Picture p;
    ++decodes_;
    if (!decodePictureFile(path, p.width, p.height, p.pixels, error)) return nullptr;
    const std::size_t size = p.pixels.size();
    const std::size_t limit = budget();
    if (size > limit) {
        scratch_ = std::move(p);
        return &scratch_;
    }
    while (bytes_ + size > limit && !ages_.empty()) {
        auto last = kept_.find(ages_.back());
        bytes_ -= last->second.picture.pixels.size();
        kept_.erase(last);
        ages_.pop_back();
    }
    ages_.push_front(path);
    Kept& k = kept_[path];
    k.picture = std::move(p);
    k.age = ages_.begin();
    bytes_ += size;
    return &k.picture;
}

} // namespace candy
