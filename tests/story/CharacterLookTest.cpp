/*
 * Builds two copies of the character prefab with different colour overrides and checks them
 * through the world they live in. Each test makes its own street, so poses and colours from one
 * test do not reach the next. Colours are read from the material each part draws with, and
 * movement from the local angles of the limbs and head after the animator's parameters are set and
 * frames are stepped.
 */
#include "story/CharacterLook.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/SceneBuilder.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;

namespace {

// Two characters of the game's shared character model, as a level places them.
struct Street {
    TestWorld w;
    Node *ann = nullptr, *bob = nullptr;
    Street() {
        const std::string levels = std::string(CANDY_SOURCE_DIR) + "/levels";
        SceneBuilder builder(w.world(), levels + "/street.json", std::string(CANDY_SOURCE_DIR) + "/assets");
        // Ann overrides skin and clothes, Bob skin and hair. Bob's clothes therefore keep the
        // prefab's value, which must differ from Ann's for the check on his body to hold.
        const char* text = R"({"nodes": [
          {"name": "Ann", "instance": "prefabs/character.json",
           "set": {"CharacterLook.skin": "#8d5a3b", "CharacterLook.clothes": "#4fc3f7"}},
          {"name": "Bob", "instance": "prefabs/character.json", "transform": {"position": [2, 0, 0]},
           "set": {"CharacterLook.skin": "#f0c5a3", "CharacterLook.hair": "#cfd8dc"}}]})";
        // The steps run in this order and stop at the first that fails. A failure here does not
        // end the test, so each test asserts the characters it needs before using them.
        bool ok = builder.prepare(Json::parse(text)) && builder.buildAll() && !builder.failed();
        EXPECT_TRUE(ok) << builder.error();
        BuiltScene scene = builder.take();
        for (auto& t : scene.templates)
            t.release()->setParent(w->templateRoot(), false);
        for (auto& r : scene.roots)
            r.release()->setParent(w->sceneRoot(), false);
        ann = w->find("Ann");
        bob = w->find("Bob");
        w.frames(1);
    }
    static Color drawn(Node* who, const char* part) {
        return who->findChild(part)->getComponent<MeshRenderer>()->drawnMaterial()->color;
    }
    // The sign matters as much as the size: the walking test multiplies two angles to see whether
    // the limbs are on opposite sides of rest.
    static float angleX(Node* who, const char* part) {
        return signedAngle(who->findChild(part)->localEulerAngles().x);
    }
};

// The tolerance is finer than one step of an 8-bit channel (1/255, about 0.004), so colours one
// step apart still count as different. Alpha is not compared.
bool same(Color a, Color b) {
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f;
}

} // namespace

TEST(CharacterLook, EachCharacterWearsItsOwnColoursOnEveryPart) {
    Street s;
    ASSERT_TRUE(s.ann && s.bob);
    const Color annSkin = s.ann->getComponent<CharacterLook>()->skin;
    const Color bobSkin = s.bob->getComponent<CharacterLook>()->skin;
    // With equal skins the loop below would pass even if both characters shared one material.
    EXPECT_FALSE(same(annSkin, bobSkin));
    for (const char* part : {"Head", "ArmL/Hand", "ArmR/Hand"}) {
        EXPECT_TRUE(same(Street::drawn(s.ann, part), annSkin)) << part;
        EXPECT_TRUE(same(Street::drawn(s.bob, part), bobSkin)) << part;
    }
    const Color annClothes = s.ann->getComponent<CharacterLook>()->clothes;
    for (const char* part : {"Body", "ArmL/Sleeve", "ArmR/Sleeve"})
        EXPECT_TRUE(same(Street::drawn(s.ann, part), annClothes)) << part;
    EXPECT_FALSE(same(Street::drawn(s.bob, "Body"), annClothes));
    EXPECT_TRUE(same(Street::drawn(s.bob, "Head/Hair"), s.bob->getComponent<CharacterLook>()->hair));
    // The model's own material stays as it was, so a third copy starts from it again.
    auto* head = s.ann->findChild("Head")->getComponent<MeshRenderer>();
    EXPECT_EQ(head->sharedMaterial()->name(), "skin");
    EXPECT_FALSE(same(head->sharedMaterial()->color, annSkin));
}

TEST(CharacterLook, ArmsAndLegsSwingWhileWalkingAndRestWhenStanding) {
    Street s;
    ASSERT_TRUE(s.ann);
    auto* anim = s.ann->getComponent<Animator>();
    anim->setFloat("Speed_f", 0.5f);
    float legL = 0, legR = 0, armL = 0, armR = 0;
    float furthest = 0;
    for (int i = 0; i < 60; ++i) {
        s.w.frames(1);
        // All four limbs are sampled in the frame where the left leg is furthest out, so the signs
        // compared below belong to one pose and not to a crossing near zero.
        if (std::abs(Street::angleX(s.ann, "LegL")) > furthest) {
            furthest = std::abs(Street::angleX(s.ann, "LegL"));
            legL = Street::angleX(s.ann, "LegL");
            legR = Street::angleX(s.ann, "LegR");
            armL = Street::angleX(s.ann, "ArmL");
            armR = Street::angleX(s.ann, "ArmR");
        }
    }
    EXPECT_GT(furthest, 15.0f);
    EXPECT_LT(legL * legR, 0.0f) << "the legs step in turn";
    EXPECT_LT(legL * armL, 0.0f) << "each arm swings against its own leg";
    EXPECT_LT(armL * armR, 0.0f);
    EXPECT_GT(s.ann->position().z, 0.5f) << "walking moves the character forward";

    anim->setFloat("Speed_f", 0);
    // The first second lets the limbs settle; only then is the position taken that must hold
    // through the next second.
    s.w.seconds(1);
    for (const char* limb : {"LegL", "LegR", "ArmL", "ArmR"})
        EXPECT_NEAR(Street::angleX(s.ann, limb), 0.0f, 0.5f) << limb;
    const float z = s.ann->position().z;
    s.w.seconds(1);
    EXPECT_FLOAT_EQ(s.ann->position().z, z);
}

TEST(CharacterLook, AWrongCandyShakesTheHeadFromSideToSideAndBack) {
    Street s;
    ASSERT_TRUE(s.bob);
    s.bob->getComponent<Animator>()->setTrigger("shake");
    float widest = 0;
    for (int i = 0; i < 30; ++i) {
        s.w.frames(1);
        // The widest angle is kept because the head passes back through the middle, where a single
        // sample could read near zero.
        widest = std::max(widest, std::abs(signedAngle(s.bob->findChild("Head")->localEulerAngles().y)));
    }
    EXPECT_GT(widest, 15.0f);
    s.w.seconds(1);
    EXPECT_NEAR(signedAngle(s.bob->findChild("Head")->localEulerAngles().y), 0.0f, 0.5f);
}
