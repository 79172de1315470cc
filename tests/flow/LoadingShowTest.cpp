/*
 * Opens a loading screen with different stored level numbers and samples its picture, mover and
 * road fill at chosen moments of a six-second wait. The scenes are written to a scratch directory,
 * and the number goes into the store before the loading scene opens. A case then runs as one
 * timeline: the later checks count on the frames spent by the earlier ones, so adding or dropping
 * frames in between shifts the expected positions.
 */
#include "flow/LoadingShow.hpp"

#include "engine/platform/PersistentStore.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/platform/ScratchDir.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectLayout.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;

namespace {

// A menu, a level selection, the loading screen with its show, and two levels.
void writeScenes(const std::filesystem::path& dir) {
    // Build indexes follow this order: loading.json is 2, and the levels one.json and two.json are
    // 3 and 4, matching "first" and "last".
    test::writeFile(dir / "scenes.json",
                    R"({"scenes": ["menu.json", "select.json", "loading.json", "one.json",
        "two.json"], "levels": {"first": 3, "last": 4}})");
    // Empty scenes are enough here, because the test looks at nothing but the active scene's index
    // once the wait is over.
    for (const char* f : {"menu.json", "select.json", "one.json", "two.json"})
        test::writeFile(dir / f, R"({"nodes": []})");
    test::writeFile(dir / "loading.json", R"({
  "assets": [{"id": "first", "class": "Sprite"}, {"id": "second", "class": "Sprite"}],
  "nodes": [
    {"name": "Canvas", "components": [{"class": "Canvas"}], "children": [
      {"name": "Picture", "id": "picture", "components": [{"class": "RectLayout"}, {"class": "Image"}]},
      {"name": "Road", "id": "road", "components": [{"class": "RectLayout"}, {"class": "Image", "fields": {"type": "Filled"}}]},
      {"name": "Mover", "id": "mover", "components": [{"class": "RectLayout"}, {"class": "Image"}]}]},
    {"name": "Loader", "components": [{"class": "AsyncLevelLoad"}, {"class": "LoadingShow", "fields": {
      "picture": "#picture/Image", "pictures": ["#first", "#second"], "mover": "#mover/RectLayout",
      "from": [-100, 50], "to": [100, 50], "hop": 10, "road": "#road/Image"}}]}]
})");
}

} // namespace

TEST(LoadingShow, TheComingLevelsPictureShowsAndAMachineDrivesAcrossForTheSixSeconds) {
    struct Case {
        int levelToLoad;
        const char* sprite; // null: no picture
    } cases[] = {{3, "first"}, {4, "second"}, {0, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelToLoad);
        TestWorld w;
        auto dir = test::scratchDir();
        writeScenes(dir);
        auto& loader = w->service<SceneLoader>();
        std::string error;
        ASSERT_TRUE(loader.configure(dir.string(), dir.string(), error)) << error;
        w->service<Platform>().store().setInt("levelToLoad", c.levelToLoad);
        // Index 2 is loading.json in the list written above.
        ASSERT_TRUE(loader.loadImmediately(2));
        w.frames(1);
        Node* picture = w->find("Canvas/Picture");
        EXPECT_EQ(picture->activeSelf(), c.sprite != nullptr);
        if (c.sprite) {
            EXPECT_EQ(picture->getComponent<Image>()->sprite->name(), c.sprite);
        }
        auto* mover = w->find("Canvas/Mover")->getComponent<RectLayout>();
        auto* road = w->find("Canvas/Road")->getComponent<Image>();
        // One frame is 1/360 of the wait: x has moved 200/360, about 0.56, and the fill is about
        // 0.003, both inside the margins.
        EXPECT_NEAR(mover->anchoredPosition().x, -100, 1);
        EXPECT_LT(road->fillAmount(), 0.01f);
        // Half-way through the wait it is half-way across, hopping above the road.
        w.seconds(3);
        EXPECT_NEAR(mover->anchoredPosition().x, 0, 1);
        EXPECT_NEAR(road->fillAmount(), 0.5f, 0.01f);
        // Starts at the road's own y, 50, and keeps the smallest y seen. A hop of 10 can lift the
        // mover to 40 at best, so the bounds below ask for at least half a hop within these 20
        // frames.
        float highest = 50;
        for (int i = 0; i < 20; ++i) {
            w.frames(1);
            highest = std::min(highest, mover->anchoredPosition().y);
        }
        EXPECT_LT(highest, 45); // y runs down
        EXPECT_GE(highest, 40);
        // As the wait ends it arrives (a tenth of a second before, nearly there), and the scene comes.
        w.seconds(2.55);
        EXPECT_EQ(loader.activeSceneIndex(), 2);
        // By now 1 + 180 + 20 + 153 = 354 frames have run, or 5.9 s, so x is 100 - 3.33 = 96.67
        // and the fill about 0.983.
        EXPECT_NEAR(mover->anchoredPosition().x, 100 - 200 * 0.1f / 6, 0.5f);
        EXPECT_NEAR(road->fillAmount(), 1 - 0.1f / 6, 0.01f);
        w.seconds(1);
        EXPECT_EQ(loader.activeSceneIndex(), c.levelToLoad == 0 ? 0 : c.levelToLoad);
    }
}
