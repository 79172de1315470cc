/*
 * Steps particle systems through a test world's clock and checks how many particles live, how old
 * they are, where they are and which way they fly. The tests of behaviour start from one emitter
 * without randomness, so counts follow from rate and time; the last test builds its system from
 * level data.
 */
#include "engine/render/ParticleSystem.hpp"
#include "app/Registration.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

namespace candy::test {

namespace {
// At 60 per second and one second of life, half a second gives about 30 particles and the count
// levels off at 60.
ParticleSystem* makeSystem(TestWorld& w) {
    Node* n = w.node("Sand");
    auto* ps = n->addComponent<ParticleSystem>();
    ps->emissionRate = 60;
    ps->lifetime = 1;
    ps->randomness = 0;
    return ps;
}
} // namespace

TEST(ParticleSystem, EmitsAtItsRateAndParticlesDieAtTheEndOfTheirLives) {
    TestWorld w;
    auto* ps = makeSystem(w);
    w.seconds(0.5);
    EXPECT_NEAR(ps->particleCount(), 30, 1);
    w.seconds(1.0);
    // One second of life at 60 per second: a steady 60.
    EXPECT_NEAR(ps->particleCount(), 60, 1);
    // Stopping ends emission but lets living particles finish, so the wait is slightly longer than
    // their one second of life.
    ps->Stop();
    w.seconds(1.05);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST(ParticleSystem, CountLimitTrimsTheOldestAndCapsEmission) {
    TestWorld w;
    auto* ps = makeSystem(w);
    w.seconds(1.0);
    ASSERT_GT(ps->particleCount(), 50);
    // New particles join at the back. If trimming took the young ones, the last particle left
    // would be older than this age plus one frame.
    const float youngest = ps->particles().back().age;
    ps->maxParticles = 10;
    w.frames(1);
    EXPECT_EQ(ps->particleCount(), 10);
    EXPECT_LE(ps->particles().back().age, youngest + 1.0f / 60.0f + 1e-4f);
    ps->maxParticles = 0;
    w.frames(5);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST(ParticleSystem, StandsStillWhilePausedAndClearsWhenHidden) {
    TestWorld w;
    auto* ps = makeSystem(w);
    // Gives the particles motion, so an unchanged position shows that the pause held them.
    ps->startSpeed = 1;
    w.seconds(0.25);
    const int count = ps->particleCount();
    const Vector3 at = ps->particles().front().position;
    w->clock().timeScale = 0;
    w.seconds(1.0);
    EXPECT_EQ(ps->particleCount(), count);
    EXPECT_EQ(ps->particles().front().position, at);
    w->clock().timeScale = 1;
    ps->node().setActive(false);
    // Hiding clears at once, before another frame runs.
    EXPECT_EQ(ps->particleCount(), 0);
    w.seconds(0.5);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST(ParticleSystem, ParticlesLeaveAlongTheForwardAxisWithinTheCone) {
    TestWorld w;
    auto* ps = makeSystem(w);
    ps->coneAngle = 10;
    ps->node().setEulerAngles({-90, 0, 0}); // forward points up
    w.seconds(0.5);
    ASSERT_GT(ps->particleCount(), 0);
    for (const Particle& p : ps->particles()) {
        Vector3 d = p.velocity.normalized();
        // With forward pointing up, d.y is the cosine of the angle from the axis. Half a degree is
        // allowed for rounding.
        EXPECT_GT(d.y, std::cos(10.5f * kDegToRad));
    }
}

TEST(ParticleSystem, LoadsFromLevelData) {
    registerEngineClasses();
    TestWorld w;
    BuiltScene scene;
    std::string error;
    Json doc = Json::parse(R"({"nodes": [{"name": "Dust", "components": [
        {"class": "ParticleSystem", "fields": {"maxParticles": 5, "emissionRate": 100, "startColor": "#ff8800"}}]}]})");
    SceneBuilder b(w.world(), "dust.json", "");
    ASSERT_TRUE(b.prepare(doc) && b.buildAll()) << b.error();
    scene = b.take();
    Node* n = scene.roots.front().get();
    auto* ps = n->getComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->maxParticles, 5);
    // The green of #ff8800 is 0x88, or 136.
    EXPECT_FLOAT_EQ(ps->startColor.g, 136.0f / 255.0f);
}

} // namespace candy::test
