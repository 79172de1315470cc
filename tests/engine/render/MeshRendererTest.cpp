/*
 * Checks which material and mesh a renderer uses, how level data turns into both, how the sky's
 * look is put together and how long an adopted texture lives. Most tests go through a helper that
 * parses a JSON scene, builds it, attaches its nodes to the world and applies its settings. They
 * check that the build succeeded before looking up nodes, since a failed build attaches none. The
 * refusal cases read the error text instead, which has to name the place or the value at fault.
 */
#include "engine/render/MeshRenderer.hpp"
#include "app/Registration.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Sky.hpp"
#include "engine/render/SkyMaterial.hpp"
#include "engine/scene/SceneBuilder.hpp"
#include "engine/scene/SceneKeys.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

namespace candy::test {

namespace {

// Builds a scene in its constructor and keeps the world as a member, so nodes found through it
// stay valid only as long as this object.
struct Built {
    TestWorld w;
    std::string error;
    bool ok = false;
    explicit Built(const char* json) {
        // Has to come before the build, because the JSON names its classes by string.
        registerEngineClasses();
        SceneBuilder b(w.world(), "scene.json", "");
        // The chain stops at the first step that fails, and failed() has a say even after
        // buildAll() returns true.
        ok = b.prepare(Json::parse(json)) && b.buildAll() && !b.failed();
        error = b.error();
        if (ok) {
            BuiltScene scene = b.take();
            // release() gives up the owning pointer, so the nodes are not destroyed with the local
            // scene at the end of this block.
            for (auto& root : scene.roots)
                root.release()->setParent(w->sceneRoot(), false);
            applySceneKeys(w.world(), scene.settings);
        }
    }
};

// Both renderers name one material, which lets a test tell a shared change from a private one.
// _Rotation is given twice, 3 in the material and 10 in the sky, to show which wins.
const char* kTwoBoxes = R"({
  "assets": [{"id": "red", "class": "Material", "fields": {"color": "#ff0000",
               "floats": [{"name": "_Glow", "value": 0.5}]}},
             {"id": "dusk", "class": "Material", "fields": {"shader": "Sky", "color": "#202080",
               "floats": [{"name": "_Rotation", "value": 3}, {"name": "_Clouds", "value": 0.5}]}}],
  "sky": {"material": "dusk", "floats": {"_Rotation": 10}},
  "nodes": [
    {"name": "A", "components": [{"class": "MeshRenderer", "fields": {"primitive": "box", "material": "#red"}}]},
    {"name": "B", "components": [{"class": "MeshRenderer", "fields": {"primitive": "sphere", "material": "#red"}}]}
  ]})";

} // namespace

TEST(MeshRenderer, OwnMaterialIsACopyMadeOnFirstUseAndGivingAMaterialDropsIt) {
    Built s(kTwoBoxes);
    ASSERT_TRUE(s.ok) << s.error;
    auto* a = s.w->find("A")->getComponent<MeshRenderer>();
    auto* b = s.w->find("B")->getComponent<MeshRenderer>();
    Material* shared = a->sharedMaterial();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_EQ(a->drawnMaterial(), shared);
    EXPECT_FLOAT_EQ(shared->getFloat("_Glow"), 0.5f);

    // Asking for material() is what makes the private copy; sharedMaterial() and drawnMaterial()
    // above left the renderer on the shared one. From here on the copy is what gets drawn.
    Material* own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->material(), own) << "the copy is made once";
    EXPECT_EQ(a->drawnMaterial(), own);
    own->color = {0, 0, 1, 1};
    own->setFloat("_Glow", 2);
    EXPECT_EQ(shared->color, Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(shared->getFloat("_Glow"), 0.5f);
    EXPECT_EQ(b->drawnMaterial(), shared);

    // The handle is taken while the copy still lives. The next call destroys the copy, so the raw
    // pointer must not be used after it, while the handle can still be tested.
    Ref<Material> ownRef(own);
    a->setSharedMaterial(shared);
    EXPECT_FALSE(ownRef) << "the copy is gone, and handles to it read as none";
    EXPECT_EQ(a->drawnMaterial(), shared);
}

TEST(MeshRenderer, PrimitivesByNameAndUnknownNamesRefusedAtLoad) {
    Built s(kTwoBoxes);
    ASSERT_TRUE(s.ok) << s.error;
    Mesh* box = s.w->find("A")->getComponent<MeshRenderer>()->sourceMesh();
    ASSERT_NE(box, nullptr);
    // Six sides of two triangles each.
    EXPECT_EQ(box->triangleCount(), 12u);

    Built bad(R"({"nodes": [{"name": "X", "components": [
        {"class": "MeshRenderer", "fields": {"primitive": "teapot"}}]}]})");
    EXPECT_FALSE(bad.ok);
    EXPECT_NE(bad.error.find("nodes[0].components[0]"), std::string::npos) << bad.error;
    EXPECT_NE(bad.error.find("teapot"), std::string::npos) << bad.error;
}

TEST(MeshRenderer, RoundedBoxAndLatheMeshAssetsAreBuiltFromTheirFields) {
    // The jar's profile repeats the point [0.3, 0], which splits it into two runs: the bottom with
    // one band, then wall and lid with two. Three bands around eight segments at two triangles
    // each make 48.
    Built s(R"({"assets": [
        {"id": "crate", "class": "Mesh", "fields": {"primitive": "RoundedBox", "size": [2, 1, 1],
                                                    "radius": 0.25, "segments": 2}},
        {"id": "jar", "class": "Mesh", "fields": {"primitive": "Lathe", "segments": 8,
                                                  "profile": [[0, 0], [0.3, 0], [0.3, 0], [0.3, 0.6], [0, 0.6]]}}],
      "nodes": [
        {"name": "Crate", "components": [{"class": "MeshRenderer", "fields": {"mesh": "#crate"}}]},
        {"name": "Jar", "components": [{"class": "MeshRenderer", "fields": {"mesh": "#jar"}}]},
        {"name": "Soft", "components": [{"class": "MeshRenderer", "fields": {"primitive": "roundedBox"}}]}]})");
    ASSERT_TRUE(s.ok) << s.error;
    Mesh* crate = s.w->find("Crate")->getComponent<MeshRenderer>()->sourceMesh();
    Mesh* jar = s.w->find("Jar")->getComponent<MeshRenderer>()->sourceMesh();
    Mesh* soft = s.w->find("Soft")->getComponent<MeshRenderer>()->sourceMesh();
    ASSERT_TRUE(crate && jar && soft);
    // Six sides of (2 steps per rounded end, two ends, one flat band)^2 cells, two triangles each.
    EXPECT_EQ(crate->triangleCount(), 6u * 5u * 5u * 2u);
    float top = 0;
    for (Vector3 p : crate->vertices)
        top = std::max(top, p.y);
    // Half the height of 1: the rounding is cut out of the given size and the radius of 0.25 adds
    // nothing to it.
    EXPECT_NEAR(top, 0.5f, 1e-5f);
    // Two runs (bottom; wall and lid) of one and two bands around eight sectors.
    EXPECT_EQ(jar->triangleCount(), 3u * 8u * 2u);
    EXPECT_TRUE(soft->holdsBuiltPrimitive());
    // The level data wrote "roundedBox" with a small r, while the crate wrote "RoundedBox"; both
    // spellings are accepted.
    EXPECT_EQ(soft->primitive, MeshPrimitive::RoundedBox);

    Built bad(
        R"({"assets": [{"id": "jar", "class": "Mesh", "fields": {"primitive": "Lathe", "profile": [[0, "up"]]}}]})");
    EXPECT_FALSE(bad.ok);
    EXPECT_NE(bad.error.find("profile"), std::string::npos) << bad.error;
}

TEST(MeshRenderer, RendererWithoutMaterialGetsAPlainOwnOne) {
    TestWorld w;
    auto* r = w.node("Bare")->addComponent<MeshRenderer>();
    EXPECT_EQ(r->drawnMaterial(), nullptr);
    // Reading drawnMaterial() makes nothing, but material() has to return something to change, so
    // with no shared material to copy it creates a white one.
    Material* m = r->material();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->color, Color::white());
}

TEST(SkyMaterial, TheSkyNamesAMaterialAssetOrGetsTheGamesOwnAndItsFloatsWin) {
    Built s(kTwoBoxes);
    ASSERT_TRUE(s.ok) << s.error;
    Material look;
    ASSERT_TRUE(resolveSkyMaterial(s.w.world(), look));
    EXPECT_EQ(look.shader, ShaderKind::Sky);
    // The blue of #202080 is 0x80, or 128 of 255.
    EXPECT_FLOAT_EQ(look.color.b, 0x80 / 255.0f);
    EXPECT_FLOAT_EQ(look.getFloat("_Rotation"), 10) << "the scene's sky floats are laid over the material's";
    EXPECT_FLOAT_EQ(look.getFloat("_Clouds"), 0.5f);
    Sky& sky = s.w->service<Sky>();
    // A value set while running replaces the scene's 10. The look is filled in by each resolve
    // call, so it has to be resolved again to show 42.
    sky.setFloat("_Rotation", 42);
    ASSERT_TRUE(resolveSkyMaterial(s.w.world(), look));
    EXPECT_FLOAT_EQ(look.getFloat("_Rotation"), 42);

    // An unknown material name is no failure: a built-in sky steps in and the floats given here
    // are still laid over it. The earlier 42 gives way to 7.
    sky.configure("NoSuchMaterial", {{"_Rotation", 7}});
    ASSERT_TRUE(resolveSkyMaterial(s.w.world(), look));
    EXPECT_EQ(look.shader, ShaderKind::Sky);
    EXPECT_GT(look.color.b, look.color.r) << "the game's own blue sky";
    EXPECT_FLOAT_EQ(look.getFloat("_Rotation"), 7);

    sky.clear();
    // With no sky set there is nothing to resolve, so callers have to check the result before
    // using the look.
    EXPECT_FALSE(resolveSkyMaterial(s.w.world(), look));
}

TEST(Material, AdoptedTextureLivesAsLongAsTheMaterial) {
    auto m = std::make_unique<Material>();
    auto t = std::make_unique<Texture>();
    t->create(2, 2, Color::white());
    // Taken before the move, which leaves t empty.
    Ref<Texture> ref(t.get());
    m->adoptMainTexture(std::move(t));
    EXPECT_EQ(m->texture(), ref.get());
    auto copy = m->clone();
    EXPECT_EQ(copy->texture(), ref.get()) << "copies share textures";
    m.reset();
    EXPECT_FALSE(ref);
    // The clone held only a handle to the texture, not a share in owning it, so it loses the
    // texture when the first material goes.
    EXPECT_EQ(copy->texture(), nullptr);
}

} // namespace candy::test
