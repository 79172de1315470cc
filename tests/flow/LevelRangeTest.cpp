/*
 * Checks how scenes.json decides which scenes are levels and where the next button of a finished
 * level leads. Each case writes a small scene folder, configures a fresh SceneLoader from it and
 * either plays the end of a level or compares the whole error text. Build indexes are places in
 * the "scenes" list, counted from 0, so the expected numbers depend on the order of the names
 * there.
 */
#include "engine/platform/Platform.hpp"
#include "engine/platform/ScratchDir.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "flow/LevelCompleteManager.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;

namespace {

// Menu, level selection, loading screen, two levels and an extra scene after them.
std::filesystem::path sceneFolder(const std::string& scenesJson) {
    // All six files are written whatever `scenesJson` lists, so a case can name fewer scenes. The
    // loading screen is empty here and loads nothing further, which lets a test find the game
    // still in scene 2.
    auto dir = test::scratchDir();
    test::writeFile(dir / "scenes.json", scenesJson);
    for (const char* f : {"menu.json", "select.json", "loading.json", "extra.json"})
        test::writeFile(dir / f, R"({"nodes": []})");
    // "Complete" starts inactive, so a test chooses the moment at which its manager wakes and sets
    // the next button.
    for (const char* f : {"one.json", "two.json"})
        test::writeFile(dir / f, R"({"nodes": [{"name": "Complete", "active": false,
            "components": [{"class": "LevelCompleteManager"}], "children": [{"name": "NextButton"}]}]})");
    return dir;
}

const char* kScenes = R"({"scenes": ["menu.json", "select.json", "loading.json", "one.json", "two.json",
                                      "extra.json"], "levels": {"first": 3, "last": 4}})";

} // namespace

TEST(LevelRange, TheLastLevelLeadsToTheLevelSelectionWhateverScenesFollow) {
    struct Case {
        int level;
        int sceneAfterNext;
        bool nextShown;
    } cases[] = {{3, 2, true}, {4, 1, false}};
    // Level 3 stores 4 as the level to load and opens the loading screen, scene 2. Level 4 is the
    // last: its button is hidden, and calling NextLevel anyway opens the level selection, scene 1,
    // and stores nothing, so the default of 0 is read back.
    for (auto& c : cases) {
        TestWorld w;
        auto dir = sceneFolder(kScenes);
        auto& loader = w->service<SceneLoader>();
        std::string error;
        ASSERT_TRUE(loader.configure(dir.string(), "", error)) << error;
        EXPECT_EQ(loader.lastLevel(), 4);
        EXPECT_FALSE(loader.isLevel(5));
        ASSERT_TRUE(loader.loadImmediately(c.level));
        Node* complete = w->find("Complete");
        complete->setActive(true);
        EXPECT_EQ(w->find("Complete/NextButton")->activeSelf(), c.nextShown) << c.level;
        complete->getComponent<LevelCompleteManager>()->NextLevel();
        w.frames(1);
        EXPECT_EQ(loader.activeSceneIndex(), c.sceneAfterNext) << c.level;
        EXPECT_EQ(w->service<Platform>().store().getInt("levelToLoad", 0), c.nextShown ? c.level + 1 : 0);
    }
}

TEST(LevelRange, ScenesListWithoutLevelsMakesEveryScenePlayableAndBadRangesAreRefused) {
    {
        TestWorld w;
        auto dir = sceneFolder(R"({"scenes": ["menu.json", "select.json", "loading.json", "one.json"]})");
        std::string error;
        ASSERT_TRUE(w->service<SceneLoader>().configure(dir.string(), "", error)) << error;
        // Four scenes and no "levels" entry: the last level is the last index, 3.
        EXPECT_EQ(w->service<SceneLoader>().lastLevel(), 3);
    }
    struct Case {
        const char* levels;
        const char* message;
    } cases[] = {
        {R"({"first": 1})", "levels.last: expected a build index from 0 to 2, got null"},
        {R"({"first": 1, "last": 9})", "levels.last: expected a build index from 0 to 2, got 9"},
        {R"({"first": "3", "last": 2})", "levels.first: expected a build index from 0 to 2, got \"3\""},
        {R"({"first": 2, "last": 1})", "levels: expected the first level before the last one, got 2 after 1"},
        {R"({"first": 1, "last": 2, "extra": 0})", "levels: expected only \"first\" and \"last\""},
        {R"([3, 4])", "levels.first: expected a build index from 0 to 2, got [3,4]"},
    };
    // Three scenes are listed, so valid indexes run from 0 to 2. A missing key is reported as
    // null, a string keeps its quotes, and an array in place of the object is reported under
    // levels.first. The comparison covers the full message with the file's path, so any change of
    // wording must be made here too.
    for (auto& c : cases) {
        TestWorld w;
        auto dir = sceneFolder(
            std::string(R"({"scenes": ["menu.json", "select.json", "loading.json"], "levels": )") + c.levels +
            "}");
        std::string error;
        EXPECT_FALSE(w->service<SceneLoader>().configure(dir.string(), "", error));
        EXPECT_EQ(error, (dir / "scenes.json").string() + ": " + c.message) << c.levels;
    }
}

TEST(LevelRange, WithAFinaleTheLastLevelsNextButtonShowsAndLeadsToIt) {
    struct Case {
        int level;
        // The last level opens the finale, scene 5, directly and not by way of the loading screen.
        int sceneAfterNext;
    } cases[] = {{3, 2}, {4, 5}}; // the first level goes on through the loading screen as before
    for (auto& c : cases) {
        TestWorld w;
        auto dir =
            sceneFolder(R"({"scenes": ["menu.json", "select.json", "loading.json", "one.json", "two.json",
                                              "extra.json"], "levels": {"first": 3, "last": 4}, "finale": 5})");
        auto& loader = w->service<SceneLoader>();
        std::string error;
        ASSERT_TRUE(loader.configure(dir.string(), "", error)) << error;
        EXPECT_EQ(loader.finaleScene(), 5);
        // The finale is a scene of its own and does not count as a level.
        EXPECT_FALSE(loader.isLevel(5));
        ASSERT_TRUE(loader.loadImmediately(c.level));
        Node* complete = w->find("Complete");
        complete->setActive(true);
        EXPECT_TRUE(w->find("Complete/NextButton")->activeSelf()) << c.level;
        complete->getComponent<LevelCompleteManager>()->NextLevel();
        w.frames(1);
        EXPECT_EQ(loader.activeSceneIndex(), c.sceneAfterNext) << c.level;
    }
}

TEST(LevelRange, AFinaleThatIsNoSceneAfterTheLevelsIsRefused) {
    // The last level is 4 and the last scene 5, so 5 is the only valid finale. Refused are the
    // levels themselves (4 and 3), an index past the list (6), a negative one, a string and a
    // fraction. Each text is pasted into the JSON and expected back unchanged at the end of the
    // message.
    const char* cases[] = {"4", "3", "6", "-1", "\"5\"", "5.5"};
    for (const char* finale : cases) {
        TestWorld w;
        auto dir =
            sceneFolder(std::string(R"({"scenes": ["menu.json", "select.json", "loading.json", "one.json",
            "two.json", "extra.json"], "levels": {"first": 3, "last": 4}, "finale": )") +
                        finale + "}");
        std::string error;
        EXPECT_FALSE(w->service<SceneLoader>().configure(dir.string(), "", error)) << finale;
        EXPECT_EQ(
            error,
            (dir / "scenes.json").string() +
                ": finale: expected the build index of a scene after the last level, from 5 to 5, got " +
                finale)
            << finale;
    }
}
