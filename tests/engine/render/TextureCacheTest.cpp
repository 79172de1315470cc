// What the texture cache sends to GL: mipmaps only for textures drawn with the mipmapped sampler,
// and pixels again only when the texture changed.

#include "engine/render/gl/TextureCache.hpp"
#include "engine/render/Texture.hpp"
#include "tests/engine/render/RenderTestSupport.hpp"

namespace candy::test {

namespace {

TEST(TextureCache, MipmapsAreMadeForMipmappedSamplingOnlyAndKeptCurrent) {
    Display display;
    CANDY_OPEN_OFFSCREEN_DISPLAY(display, 64, 64);
    gl::TextureCache cache;
    cache.init();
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

} // namespace

} // namespace candy::test
