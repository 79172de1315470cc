#pragma once
// Decoded pictures kept for the run, so that scenes loaded again (or sharing sprites) share the
// pixels instead of decoding the same files again (a texture copies them before it is painted on). Keyed by
// file path; the least recently used pictures go once the whole passes the budget, the setting
// "render.pictureCacheMB" (0 keeps nothing). Picture files are taken not to change while the game runs.

#include "engine/core/SizedLru.hpp"
#include "engine/core/World.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace candy {

class PictureCache : public WorldService {
  public:
    explicit PictureCache(World& world) : world_(world) {}

    struct Picture {
        int width = 0, height = 0;
        // RGBA8, bottom row first (as Texture keeps them); never null, never changed once decoded.
        std::shared_ptr<const std::vector<std::uint8_t>> pixels;
    };
    // The decoded picture of `path`, read now if it is not kept; false (with `error`) when the
    // file cannot be read. The result stays valid until the next call.
    const Picture* find(const std::string& path, std::string& error);

    std::size_t bytes() const { return kept_.bytes(); }
    // Files decoded so far (for tests: a kept picture is not decoded again).
    std::uint64_t decodes() const { return decodes_; }

  private:
    std::size_t budget() const;

    World& world_;
    SizedLru<Picture> kept_;
    Picture scratch_; // a picture too big to keep
    std::uint64_t decodes_ = 0;
};

} // namespace candy
