/*
 * Keeps one GL texture per texture asset, found by the asset's id. get() compares the stored
 * version with the asset's and lets upload() send what changed; getOneColour() fills all levels of
 * a single-coloured texture itself and marks the entry the same way, so a later get() finds it
 * current. Each entry holds a reference that sweep() tests to free copies whose asset is gone.
 * init() must run first, as it makes the two samplers and the white texture handed out for missing
 * pictures.
 */
#include "engine/gl/TextureCache.hpp"

#include <algorithm>
#include <tuple>
#include <vector>

namespace candy::gl {

TextureCache::~TextureCache() {
    for (auto& [id, e] : entries_)
        glDeleteTextures(1, &e.id);
    if (white_) glDeleteTextures(1, &white_);
    if (repeat_) glDeleteSamplers(1, &repeat_);
    if (clamp_) glDeleteSamplers(1, &clamp_);
}

void TextureCache::init() {
    const std::uint8_t px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Meshes see textures at every distance and need the mipmaps; the user interface draws
    // near the pictures' own size, where plain bilinear filtering is sharper and cheaper.
    for (auto [sampler, wrap, minify] : {std::tuple{&repeat_, GL_REPEAT, GL_LINEAR_MIPMAP_LINEAR},
                                         std::tuple{&clamp_, GL_CLAMP_TO_EDGE, GL_LINEAR}}) {
        glGenSamplers(1, sampler);
        // A sampler object bound to a unit overrides the filters and wrapping of the texture bound
        // there, so uploads need not set them.
        glSamplerParameteri(*sampler, GL_TEXTURE_MIN_FILTER, minify);
        glSamplerParameteri(*sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(*sampler, GL_TEXTURE_WRAP_S, wrap);
        glSamplerParameteri(*sampler, GL_TEXTURE_WRAP_T, wrap);
    }
}

void TextureCache::upload(Entry& e, const Texture& t, bool mipmaps) {
    // A new size needs new storage, so the whole picture is sent.
    const bool fresh = !e.id || e.width != t.width() || e.height != t.height();
    if (!e.id) glGenTextures(1, &e.id);
    glBindTexture(GL_TEXTURE_2D, e.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows are stored bottom-up, as GL wants them. A texture of the same size sends only the
    // rect its pixels changed in (a painted stroke, not the whole picture).
    const Texture::PixelRect r =
        fresh ? Texture::PixelRect{0, 0, t.width(), t.height()} : t.changedSince(e.version);
    if (fresh) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t.pixels().data());
    } else if (!r.empty()) {
        // Makes GL step over a whole picture row between rows of the rect. It must go back to 0,
        // since the setting would apply to all later uploads.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, t.width());
        // Byte offset of the rect's first pixel: in a picture 256 wide, a rect at (10, 2) starts
        // at (2 * 256 + 10) * 4 = 2088.
        const size_t first =
            (static_cast<size_t>(r.y) * static_cast<size_t>(t.width()) + static_cast<size_t>(r.x)) * 4;
        glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        t.pixels().data() + first);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    const bool changed = fresh || !r.empty();
    // Smaller levels go stale when level 0 changes, and are missing if the texture was only drawn
    // plain so far.
    if (mipmaps && (changed || !e.mipmaps)) {
        glGenerateMipmap(GL_TEXTURE_2D);
        ++mipmapsMade_;
    }
    e.mipmaps = mipmaps;
    e.width = t.width();
    e.height = t.height();
    e.version = t.version();
    if (changed) {
        ++uploads_;
        uploadedPixels_ += static_cast<std::uint64_t>(r.width) * static_cast<std::uint64_t>(r.height);
    }
}

GLuint TextureCache::get(const Texture* t, Sampling sampling) {
    if (!t || t->width() <= 0 || t->height() <= 0 || t->pixels().empty()) return white_;
    Entry& e = entries_[t->id()];
    if (!e.texture) e.texture = const_cast<Texture*>(t);
    const bool mipmapped = sampling == Sampling::Mipmapped;
    if (!e.id || e.version != t->version()) {
        // Passing on e.mipmaps keeps the levels current once they were made, even when this caller
        // wants none.
        upload(e, *t, mipmapped || e.mipmaps);
    } else if (mipmapped && !e.mipmaps) {
        glBindTexture(GL_TEXTURE_2D, e.id);
        glGenerateMipmap(GL_TEXTURE_2D);
        e.mipmaps = true;
        ++mipmapsMade_;
    }
    return e.id;
}

GLuint TextureCache::getOneColour(const Texture* t) {
    if (!t || t->width() <= 0 || t->height() <= 0 || t->pixels().empty()) return white_;
    Entry& e = entries_[t->id()];
    if (!e.texture) e.texture = const_cast<Texture*>(t);
    if (e.id && e.version == t->version() && e.mipmaps) return e.id;
    if (!e.id) glGenTextures(1, &e.id);
    glBindTexture(GL_TEXTURE_2D, e.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const std::uint8_t* colour = t->pixels().data();
    std::vector<std::uint8_t> level;
    // Each level half the one before, rounded down, to 1 x 1: the chain glGenerateMipmap makes.
    for (int w = t->width(), h = t->height(), l = 0;; w = std::max(1, w / 2), h = std::max(1, h / 2), ++l) {
        // An 8 x 2 texture gets levels of 8 x 2, 4 x 1, 2 x 1 and 1 x 1. The chain must reach the
        // last one, or the texture is incomplete for a mipmapped sampler.
        level.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        for (size_t i = 0; i < level.size(); i += 4)
            std::copy(colour, colour + 4, level.begin() + static_cast<std::ptrdiff_t>(i));
        glTexImage2D(GL_TEXTURE_2D, l, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
        if (w == 1 && h == 1) break;
    }
    e.mipmaps = true;
    e.width = t->width();
    e.height = t->height();
    e.version = t->version();
    return e.id;
}

void TextureCache::sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.texture) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.id);
        it = entries_.erase(it);
    }
}

} // namespace candy::gl
