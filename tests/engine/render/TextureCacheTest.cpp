// What the texture cache sends to GL: mipmaps only for textures drawn with the mipmapped sampler,
// and pixels again only when the texture changed.

#include "engine/gl/TextureCache.hpp"
#include "engine/gl/DriverAllocations.hpp"
#include "engine/render/Texture.hpp"
#include "tests/engine/render/RenderTestSupport.hpp"

#include <epoxy/gl.h>

#include <utility>
#include <vector>

namespace candy::test {

namespace {

class TextureCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        CANDY_OPEN_OFFSCREEN_DISPLAY(display, 64, 64);
        cache.init();
    }
    // The test talks to GL itself, outside Display::render's guard: the driver keeps what it
    // allocates for uploads and mipmaps out of the leak checker's sight (DriverAllocations.hpp).
    gl::DriverAllocations driver;
    Display display;
    gl::TextureCache cache; // after the display: its GL copies go before the context
};

TEST_F(TextureCacheTest, MipmapsAreMadeForMipmappedSamplingOnlyAndKeptCurrent) {
    Texture t;
    t.create(16, 16, Color(1, 0, 0, 1));
    using S = gl::TextureCache::Sampling;
    const GLuint id = cache.get(&t, S::Plain);
    cache.get(&t, S::Plain);
    EXPECT_EQ(cache.uploads(), 1u);
    EXPECT_EQ(cache.mipmapsMade(), 0u);
    EXPECT_EQ(cache.get(&t, S::Mipmapped), id); // a mesh draws it too: its mipmaps now
    cache.get(&t, S::Mipmapped);
    EXPECT_EQ(cache.uploads(), 1u);
    EXPECT_EQ(cache.mipmapsMade(), 1u);
    t.setPixel(3, 3, Color(0, 1, 0, 1));
    t.apply();
    cache.get(&t, S::Plain); // changed pixels: the mipmaps it has are made again
    EXPECT_EQ(cache.uploads(), 2u);
    EXPECT_EQ(cache.mipmapsMade(), 2u);
}

// The texture's pixels as GL holds them (level 0), bottom row first.
std::vector<std::uint8_t> glPixels(GLuint id, int width, int height) {
    std::vector<std::uint8_t> out(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

TEST_F(TextureCacheTest, APaintedTextureSendsOnlyTheRectThatChanged) {
    Texture t;
    t.create(32, 16, Color(1, 1, 1, 1));
    const GLuint id = cache.get(&t, gl::TextureCache::Sampling::Plain);
    EXPECT_EQ(cache.uploadedPixels(), 32u * 16u);
    using Pixels = std::vector<std::pair<int, int>>;
    struct Stroke {
        std::vector<Pixels> applies; // the pixels set before each apply
        std::uint64_t sent;          // pixels sent for them
    };
    const Stroke strokes[] = {
        {{{{3, 4}}}, 1},
        {{{{1, 1}, {5, 2}}}, 5 * 2},         // the rect around both
        {{{{0, 0}}, {{31, 15}}}, 32 * 16},   // two applies between draws: their union
        {{{{10, 10}, {-1, 3}, {40, 0}}}, 1}, // writes outside the texture change nothing
        {{{}}, 0},                           // an apply without writes sends nothing
    };
    for (const Stroke& s : strokes) {
        const std::uint64_t before = cache.uploadedPixels();
        for (const Pixels& pixels : s.applies) {
            for (auto [x, y] : pixels)
                t.setPixel(x, y, Color(0.2f, 0.4f, 0.6f, 1));
            t.apply();
        }
        EXPECT_EQ(cache.get(&t, gl::TextureCache::Sampling::Plain), id);
        EXPECT_EQ(cache.uploadedPixels() - before, s.sent);
        EXPECT_EQ(glPixels(id, t.width(), t.height()), t.pixels());
    }
    // A change of size, and more applies than are remembered, send the whole picture.
    for (int i = 0; i < 20; ++i) {
        t.setPixel(i, 0, Color(0, 0, 0, 1));
        t.apply();
    }
    std::uint64_t before = cache.uploadedPixels();
    cache.get(&t, gl::TextureCache::Sampling::Plain);
    EXPECT_EQ(cache.uploadedPixels() - before, 32u * 16u);
    t.create(8, 8, Color(0, 1, 0, 1));
    before = cache.uploadedPixels();
    cache.get(&t, gl::TextureCache::Sampling::Plain);
    EXPECT_EQ(cache.uploadedPixels() - before, 64u);
    EXPECT_EQ(glPixels(cache.get(&t), 8, 8), t.pixels());
}

} // namespace

// Every level of a texture as GL holds it, largest first.
std::vector<std::vector<std::uint8_t>> glLevels(GLuint id) {
    std::vector<std::vector<std::uint8_t>> levels;
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (int level = 0;; ++level) {
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
        if (w <= 0 || h <= 0) return levels;
        levels.emplace_back(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, levels.back().data());
    }
}

TEST_F(TextureCacheTest, AOneColourTextureGetsTheSameLevelsAsGlWouldMakeWithoutDrawingThem) {
    using S = gl::TextureCache::Sampling;
    for (const auto& [w, h] : {std::pair{4, 4}, {6, 4}, {5, 3}, {1, 7}, {16, 2}}) {
        Texture made, byHand;
        for (Texture* t : {&made, &byHand})
            t->create(w, h, Color(0.2f, 0.6f, 1, 0.5f));
        const auto expected = glLevels(cache.get(&made, S::Mipmapped));
        const std::uint64_t mipmaps = cache.mipmapsMade();
        EXPECT_EQ(glLevels(cache.getOneColour(&byHand)), expected) << w << " x " << h;
        EXPECT_EQ(cache.mipmapsMade(), mipmaps) << "no mipmaps drawn for " << w << " x " << h;
        // It counts as uploaded with its mipmaps: a mesh drawing it sends nothing again.
        const std::uint64_t uploads = cache.uploads();
        cache.get(&byHand, S::Mipmapped);
        EXPECT_EQ(cache.uploads(), uploads);
        EXPECT_EQ(cache.mipmapsMade(), mipmaps);
    }
}

} // namespace candy::test
