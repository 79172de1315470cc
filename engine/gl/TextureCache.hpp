#pragma once
// GL copies of texture assets, uploaded on first use and again whenever the texture's version
// changes (pixels written by the game, a downloaded picture): then only the rect that changed,
// when the size stayed. Copies of textures that no longer exist are freed by sweep().

#include "engine/core/Object.hpp"
#include "engine/render/Texture.hpp"

#include "engine/gl/GlApi.hpp"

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
    // Mipmaps are made for textures drawn with the mipmapped sampler only (on their first such
    // use, and kept current from then on): the user interface samples level 0 alone.
    enum class Sampling { Mipmapped, Plain };
    GLuint get(const Texture* t, Sampling sampling = Sampling::Mipmapped);
    // The same for a texture whose pixels are all of its first pixel's colour, its smaller levels
    // filled in directly: glGenerateMipmap makes a software rasteriser compile code for each new
    // kind of texture size, a stall of tens of milliseconds (the renderer's warm-up uses this).
    GLuint getOneColour(const Texture* t);
    GLuint white() const { return white_; }
    // Samplers: repeating and mipmapped for meshes, clamped and bilinear for the user interface.
    GLuint repeatSampler() const { return repeat_; }
    GLuint clampSampler() const { return clamp_; }
    void sweep();
    size_t size() const { return entries_.size(); }
    // Number of uploads and of mipmap chains made so far (for tests of the upload rules).
    std::uint64_t uploads() const { return uploads_; }
    std::uint64_t mipmapsMade() const { return mipmapsMade_; }
    std::uint64_t uploadedPixels() const { return uploadedPixels_; }

  private:
    struct Entry {
        Ref<Texture> texture;
        GLuint id = 0;
        std::uint64_t version = 0;
        int width = 0, height = 0;
        bool mipmaps = false; // levels made and current
    };
    void upload(Entry& e, const Texture& t, bool mipmaps);

    std::unordered_map<ObjectId, Entry> entries_;
    GLuint white_ = 0, repeat_ = 0, clamp_ = 0;
    std::uint64_t uploads_ = 0;
    std::uint64_t mipmapsMade_ = 0;
    std::uint64_t uploadedPixels_ = 0;
};

} // namespace candy::gl
