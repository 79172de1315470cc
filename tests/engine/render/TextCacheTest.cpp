// A text from outside the game (a feed's caption) cannot make the renderer lay out more than a
// bounded number of glyphs, nor a picture of unbounded height.

#include "engine/gl/TextCache.hpp"
#include "tests/engine/render/RenderTestSupport.hpp"

#include <string>

namespace candy::test {

TEST(TextCache, LaysOutTheStartOfATextPastItsGlyphBound) {
    using gl::TextCache;
    const std::string a(TextCache::kMaxGlyphs, 'a');
    const std::string heart = "\xE2\x99\xA5"; // one character of three bytes
    std::string hearts;
    for (size_t i = 0; i < TextCache::kMaxGlyphs + 5; ++i)
        hearts += heart;
    struct Case {
        const char* name;
        std::string text;
        size_t bytes;
    } cases[] = {
        {"short", "Jelly Farm", 10},
        {"at the bound", a, a.size()},
        {"one past", a + "b", a.size()},
        {"many characters of several bytes, cut between them", hearts, TextCache::kMaxGlyphs * 3},
        {"empty", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextCache::laidOut(c.text), std::string_view(c.text).substr(0, c.bytes));
    }

    Display display;
    CANDY_OPEN_OFFSCREEN_DISPLAY(display, 64, 64);
    TextCache cache;
    std::string error;
    ASSERT_TRUE(cache.init(std::string(CANDY_SOURCE_DIR) + "/assets", error)) << error;
    // 420 KB of words, narrowly wrapped: laid out as its first glyphs alone, in a bounded picture.
    std::string caption;
    while (caption.size() < 420 * 1024)
        caption += "candy ";
    const gl::TextImage* huge = cache.get(caption, 44, true, 300, gl::TextAlign::Center);
    ASSERT_NE(huge, nullptr);
    EXPECT_LE(huge->height, TextCache::kMaxHeight);
    int w = 0, h = 0;
    cache.measure(std::string(TextCache::laidOut(caption)), 44, true, 300, w, h);
    EXPECT_EQ(huge->width, w);
    EXPECT_EQ(huge->height, std::min(h, TextCache::kMaxHeight));
    int hugeW = 0, hugeH = 0;
    cache.measure(caption, 44, true, 300, hugeW, hugeH);
    EXPECT_EQ(hugeH, huge->height);
}

} // namespace candy::test
