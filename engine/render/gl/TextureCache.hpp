#pragma once
// GL copies of texture assets, uploaded on first use and again whenever the texture's version
// changes (pixels written by the game, a downloaded picture). Copies of textures that no longer
// exist are freed by sweep().

#include "engine/core/Object.hpp"
#include "engine/render/Texture.hpp"

#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>

namespace candy::gl {

class TextureCache {
  public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    void init();
    // The GL texture of `t`, current with its pixels; the white texture for null or empty ones.
    GLuint get(const Texture* t);
    GLuint white() const { return white_; }
    // Samplers: repeating and mipmapped for meshes, clamped and bilinear for the user interface.
    GLuint repeatSampler() const { return repeat_; }
    GLuint clampSampler() const { return clamp_; }
    void sweep();
    size_t size() const { return entries_.size(); }
    // Number of uploads so far (for tests of the re-upload rule).
    std::uint64_t uploads() const { return uploads_; }

  private:
    struct Entry {
        Ref<Texture> texture;
        GLuint id = 0;
        std::uint64_t version = 0;
        int width = 0, height = 0;
    };
    void upload(Entry& e, const Texture& t);

    std::unordered_map<ObjectId, Entry> entries_;
    GLuint white_ = 0, repeat_ = 0, clamp_ = 0;
    std::uint64_t uploads_ = 0;
};

} // namespace candy::gl
