// Decoded pictures are kept across scene loads within their budget, and what comes out of the
// cache is the picture the file holds.

#include "engine/render/PictureCache.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace candy;
using namespace candy::test;

namespace {

const std::string kAssets = std::string(CANDY_SOURCE_DIR) + "/assets";

TEST(PictureCache, ALoadedSceneAgainDecodesNothingAndGivesTheSamePixels) {
    // With a budget of 0 nothing is kept, which gives the same loads a run to compare with.
    for (int budgetMB : {64, 0}) {
        SCOPED_TRACE(budgetMB);
        TestWorld w;
        Settings settings = Settings::defaults();
        settings.set("render.pictureCacheMB", budgetMB);
        w->service<Platform>().install(settings, "");
        std::string error;
        ASSERT_TRUE(w->service<SceneLoader>().configure(CANDY_SOURCE_DIR "/levels", kAssets, error)) << error;
        auto& cache = w->service<PictureCache>();
        ASSERT_TRUE(w->service<SceneLoader>().loadImmediately(0));
        // The counter only grows over the world's life, so the later checks compare totals, not
        // single loads.
        const std::uint64_t first = cache.decodes();
        EXPECT_GT(first, 0u);
        // Another scene in between makes the menu's second load a real one.
        ASSERT_TRUE(w->service<SceneLoader>().loadImmediately(1));
        ASSERT_TRUE(w->service<SceneLoader>().loadImmediately(0));
        if (budgetMB > 0) {
            EXPECT_LE(cache.bytes(), static_cast<std::size_t>(budgetMB) << 20);
            // The total also holds what scene 1 decoded, and must still stay below two full menu
            // loads.
            EXPECT_LT(cache.decodes(), 2 * first); // the menu's pictures came from the cache
        } else {
            EXPECT_EQ(cache.bytes(), 0u);
            // Nothing was kept, so the menu alone costs its full count twice.
            EXPECT_GE(cache.decodes(), 2 * first);
        }
    }
}

TEST(PictureCache, CachedPixelsAreTheFilesAndABudgetKeepsOnlyTheRecentOnes) {
    TestWorld w;
    Settings settings = Settings::defaults();
    settings.set("render.pictureCacheMB", 1);
    w->service<Platform>().install(settings, "");
    auto& cache = w->service<PictureCache>();
    std::string error;
    Texture direct, cached;
    ASSERT_TRUE(direct.loadFile(kAssets + "/sprites/bubble.png", error)) << error;
    // Loading the same file twice through the cache must decode it once. The direct load passes no
    // cache and so does not count.
    ASSERT_TRUE(cached.loadFile(kAssets + "/sprites/bubble.png", error, &cache)) << error;
    ASSERT_TRUE(cached.loadFile(kAssets + "/sprites/bubble.png", error, &cache)) << error;
    EXPECT_EQ(cache.decodes(), 1u);
    EXPECT_EQ(cached.width(), direct.width());
    EXPECT_EQ(cached.height(), direct.height());
    EXPECT_EQ(cached.pixels(), direct.pixels());
    // A missing file is an error, as without the cache.
    EXPECT_FALSE(cached.loadFile(kAssets + "/sprites/no_such.png", error, &cache));
    // A failed load does not leave the earlier bubble in place: the texture is now one pixel wide.
    EXPECT_EQ(cached.width(), 1);
    // The budget is checked after each load, since it has to hold all along and not just once the
    // last picture is in.
    for (const char* name : {"arrow_up", "arrow_down", "arrow_left", "arrow_right", "bar", "button_wide"}) {
        Texture t;
        ASSERT_TRUE(t.loadFile(kAssets + "/sprites/" + name + ".png", error, &cache)) << error;
        EXPECT_LE(cache.bytes(), std::size_t(1) << 20);
    }
}

TEST(PictureCache, PaintingOneTextureLeavesTheCacheAndItsSharersAlone) {
    TestWorld w;
    auto& cache = w->service<PictureCache>();
    std::string error;
    const std::string file = kAssets + "/sprites/bubble.png";
    Texture direct, a, b, copied;
    ASSERT_TRUE(direct.loadFile(file, error)) << error;
    ASSERT_TRUE(a.loadFile(file, error, &cache)) << error;
    ASSERT_TRUE(b.loadFile(file, error, &cache)) << error;
    // This copy comes from a texture, not a file, so it can share pixels without the cache being
    // asked.
    copied.copyFrom(a);
    // Each way of painting, on a different sharer; every other one must still hold the file.
    const Color red(1, 0, 0, 1);
    struct Paint {
        Texture* target;
        void (*paint)(Texture&, Color);
    };
    // Both setPixel and fillRect must part from the shared pixels before writing, and a copy must
    // do so as well as a loaded texture.
    const Paint paints[] = {
        {&a, [](Texture& t, Color c) { t.setPixel(1, 1, c); }},
        {&copied, [](Texture& t, Color c) { t.fillRect(0, 0, 3, 2, c); }},
        {&b, [](Texture& t, Color c) { t.fillRect(2, 3, 1, 1, c); }},
    };
    // Each round takes its target off this list, so b is compared with the file twice before its
    // own turn comes.
    std::vector<Texture*> untouched = {&a, &b, &copied};
    for (const Paint& p : paints) {
        p.paint(*p.target, red);
        p.target->apply();
        // The pixel read is one that was painted: b's single pixel is at 2, 3, while 1, 1 is a's
        // pixel and lies inside the 3 by 2 rectangle on the copy.
        EXPECT_EQ(p.target->getPixel(p.target == &b ? 2 : 1, p.target == &b ? 3 : 1), red);
        EXPECT_NE(p.target->pixels(), direct.pixels());
        std::erase(untouched, p.target);
        for (Texture* t : untouched)
            EXPECT_EQ(t->pixels(), direct.pixels());
        // A new load after each painting shows that the cache's own pixels were not written
        // through a sharer.
        Texture fresh;
        ASSERT_TRUE(fresh.loadFile(file, error, &cache)) << error;
        EXPECT_EQ(fresh.pixels(), direct.pixels());
    }
    // One decode served a, b and each fresh texture.
    EXPECT_EQ(cache.decodes(), 1u);
}

} // namespace
