/*
 * Checks how a scene file's sky reaches the Sky service, by writing four small scenes to a scratch
 * directory and loading them in turn through one SceneLoader. The loads share one world and one
 * Sky, so their order matters: each step also shows what the scene before it left behind.
 */
#include "engine/render/Sky.hpp"
#include "engine/platform/ScratchDir.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;

namespace {

// Reads the sky when created, as a level's first-frame code would.
struct SkyReader : Behaviour {
    // Tells three outcomes apart: -1 means onCreate never ran, -2 that the sky had no such
    // parameter, and another value is what the sky held at that moment.
    float seen = -1;
    void onCreate() override { seen = world().service<Sky>().getFloat("_Rotation", -2); }
    static void bind(ClassBuilder<SkyReader>&) {}
};

} // namespace

TEST(Sky, SceneFilesNameTheSkyMaterialAndItsFloatParameters) {
    // Registered before any load, because the scene files name this class as a component.
    ClassRegistry::instance().add<SkyReader>("SkyReader");
    auto dir = candy::test::scratchDir();
    // The position in this list is the index given to loadImmediately: a.json is 0 and d.json is
    // 3.
    candy::test::writeFile(dir / "scenes.json", R"({"scenes": ["a.json", "b.json", "c.json", "d.json"]})");
    candy::test::writeFile(dir / "a.json",
                           R"({"sky": {"material": "CandySky", "floats": {"_Rotation": 5, "_Exposure": 1.2}},
        "nodes": [{"name": "R", "components": [{"class": "SkyReader"}]}]})");
    candy::test::writeFile(dir / "b.json",
                           R"({"nodes": [{"name": "R", "components": [{"class": "SkyReader"}]}]})");
    candy::test::writeFile(dir / "c.json",
                           R"({"sky": {"material": "CandySky", "floats": {"_Rotation": "fast"}}})");
    // The sky may also be a plain string, which names the material and sets no floats.
    candy::test::writeFile(dir / "d.json", R"({"sky": "NightSky"})");

    TestWorld w;
    auto& loader = w->service<SceneLoader>();
    std::string error;
    ASSERT_TRUE(loader.configure(dir.string(), dir.string(), error)) << error;
    Sky& sky = w->service<Sky>();

    ASSERT_TRUE(loader.loadImmediately(0));
    EXPECT_EQ(w->find("R")->getComponent<SkyReader>()->seen, 5)
        << "the sky is in place before the scene's nodes";
    EXPECT_EQ(sky.material(), "CandySky");
    EXPECT_FLOAT_EQ(sky.getFloat("_Exposure"), 1.2f);
    // A level may turn its sky; loaded again, the scene starts from its file's sky.
    sky.setFloat("_Rotation", 30);
    ASSERT_TRUE(loader.loadImmediately(0));
    EXPECT_EQ(w->find("R")->getComponent<SkyReader>()->seen, 5);
    EXPECT_FLOAT_EQ(sky.getFloat("_Rotation"), 5);

    ASSERT_TRUE(loader.loadImmediately(1));
    EXPECT_FALSE(sky.hasMaterial()) << "a scene without a sky has none";
    sky.setFloat("_Rotation", 12);
    // With no material the 12 is not kept, so the fallback of -1 comes back.
    EXPECT_EQ(sky.getFloat("_Rotation", -1), -1) << "nothing to turn";

    EXPECT_FALSE(loader.loadImmediately(2));
    EXPECT_TRUE(w.log().contains("Scene 2 refused: " + (dir / "c.json").string() +
                                 ": sky.floats._Rotation: expected a number, got \"fast\""));
    // This R belongs to b.json, the last scene that loaded.
    EXPECT_NE(w->find("R"), nullptr) << "the current scene stays";

    ASSERT_TRUE(loader.loadImmediately(3));
    EXPECT_EQ(sky.material(), "NightSky");
    // Neither the floats of a.json nor the 12 set without a material carry over.
    EXPECT_TRUE(sky.floats().empty());
}
