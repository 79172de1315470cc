#include "flow/AsyncLevelLoad.hpp"

#include "engine/platform/PersistentStore.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/platform/ScratchDir.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <optional>

using namespace candy;
using candy::test::TestWorld;

namespace {

// The chain of scenes with small stand-ins: a main menu, a level selection, the loading screen
// and two levels, the second of which does not build.
struct LoadingScreen : testing::Test {
    void SetUp() override {
        dir = test::scratchDir();
        test::writeFile(
            dir / "scenes.json",
            R"({"scenes": ["menu.json", "select.json", "loading.json", "level.json", "broken.json"]})");
        test::writeFile(dir / "menu.json", R"({"nodes": [{"name": "Menu"}]})");
        test::writeFile(dir / "select.json", R"({"nodes": [{"name": "Select"}]})");
        test::writeFile(dir / "loading.json", R"({"nodes": [
            {"id": "bar", "name": "LoaderBar", "components": [{"class": "RectLayout"}, {"class": "Image"}]},
            {"name": "Loader", "components": [{"class": "AsyncLevelLoad", "fields": {"loaderPicture": "#bar/Image"}}]}]})");
        test::writeFile(dir / "level.json", R"({"nodes": [{"name": "Level"}]})");
        test::writeFile(
            dir / "broken.json",
            R"({"nodes": [{"name": "Level", "components": [{"class": "Image", "fields": {"sprite": "#nothing"}}]}]})");
        std::string error;
        ASSERT_TRUE(loader().configure(dir.string(), dir.string(), error)) << error;
    }
    SceneLoader& loader() { return w->service<SceneLoader>(); }
    // Opens the loading screen with this stored value and runs up to `seconds`; the scene it
    // ended in.
    int runLoadingScreen(std::optional<int> levelToLoad, double seconds) {
        if (levelToLoad) w->service<Platform>().store().setInt("levelToLoad", *levelToLoad);
        EXPECT_TRUE(loader().loadImmediately(2));
        w.seconds(seconds);
        return loader().activeSceneIndex();
    }
    bool logged(const std::string& text) { return w.log().contains(text); }

    TestWorld w;
    std::filesystem::path dir;
};

} // namespace

TEST_F(LoadingScreen, WaitsSixSecondsThenLoadsTheStoredLevel) {
    EXPECT_EQ(runLoadingScreen(3, 5.9), 2);
    EXPECT_EQ(w->find("Level"), nullptr) << "built, but not shown before the wait ends";
    w.seconds(0.1 + 1.0 / 60);
    EXPECT_EQ(loader().activeSceneIndex(), 3);
    EXPECT_NE(w->find("Level"), nullptr);
    EXPECT_EQ(w.log().size(), 0u);
}

// Each of these would leave a child on the loading screen for ever (or load it again and again):
// the loading screen goes back to the main menu instead, and says why.
TEST_F(LoadingScreen, AValueThatNamesNoLevelLeadsBackToTheMainMenu) {
    struct Case {
        std::optional<int> stored;
        const char* error; // "" for none
    } cases[] = {
        {std::nullopt, ""}, // nothing stored (first, before a case stores one): the main menu
        {2, "levelToLoad 2 names no scene to load; loading the main menu"},
        {99, "levelToLoad 99 names no scene to load; loading the main menu"},
        {5, "levelToLoad 5 names no scene to load; loading the main menu"},
        {-1, "levelToLoad -1 names no scene to load; loading the main menu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "nothing stored");
        w.log().clear();
        EXPECT_EQ(runLoadingScreen(c.stored, 7), 0);
        EXPECT_NE(w->find("Menu"), nullptr);
        if (*c.error) {
            EXPECT_TRUE(logged(c.error));
            EXPECT_EQ(w.log().size(), 1u);
        } else {
            EXPECT_EQ(w.log().size(), 0u);
        }
    }
}

TEST_F(LoadingScreen, ALevelThatDoesNotBuildLeadsBackToTheMainMenu) {
    EXPECT_EQ(runLoadingScreen(4, 6), 2);
    w.seconds(2);
    EXPECT_EQ(loader().activeSceneIndex(), 0);
    EXPECT_NE(w->find("Menu"), nullptr);
    // The loader said why, with the file and the place in it.
    ASSERT_GE(w.log().size(), 1u);
    const auto first = w.log().entries()[0];
    EXPECT_EQ(first.level, LogLevel::Error);
    EXPECT_NE(first.text.find("broken.json: nodes[0].components[0].fields.sprite"), std::string::npos)
        << first.text;
}
