#include "engine/anim/Animators.hpp"
#include "engine/anim/Tween.hpp"
#include "engine/input/KeyboardAxes.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/PointerPicking.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/ui/UiEventSystem.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <typeindex>

using namespace candy;
using candy::test::TestWorld;

namespace {

struct Latecomer : WorldService {
    explicit Latecomer(World&) {}
    int ends = 0;
    void endOfFrame() override { ++ends; }
};

// Creates another service in the middle of a frame, as a scene switch creating its asset store does.
struct Starter : WorldService {
    explicit Starter(World& w) : world(w) {}
    World& world;
    void beginFrame() override { world.service<Latecomer>(); }
};

struct Bystander : WorldService {
    explicit Bystander(World&) {}
    int begins = 0;
    void beginFrame() override { ++begins; }
};

} // namespace

TEST(WorldServices, AServiceCreatedDuringAFrameJoinsItsLaterPhases) {
    TestWorld w;
    w->service<Starter>();
    auto& bystander = w->service<Bystander>(); // a full list, so the new service makes it grow
    w.frames(1);
    EXPECT_EQ(bystander.begins, 1);
    EXPECT_EQ(w->service<Latecomer>().ends, 1);
}

namespace {

struct GameService : WorldService {
    explicit GameService(World&) {}
};

template <class... S> void make(World& w) {
    (w.service<S>(), ...);
}

std::vector<std::type_index> orderOf(const World& w) {
    std::vector<std::type_index> out;
    for (const WorldService* s : w.servicesInOrder())
        out.emplace_back(typeid(*s));
    return out;
}

} // namespace

TEST(WorldServices, PhasesFollowTheDeclaredOrderWhicheverServiceCameFirst) {
    // As when the main menu loads before Level 1, and as when Level 1 is the first scene.
    TestWorld menuFirst, levelFirst;
    make<GameService, UiEventSystem, Animators, PointerPicking, PhysicsWorld, SceneLoader, Tweens,
         KeyboardAxes>(menuFirst.world());
    make<Tweens, KeyboardAxes, PhysicsWorld, PointerPicking, SceneLoader, Animators, GameService,
         UiEventSystem>(levelFirst.world());
    const std::vector<std::type_index> declared = {
        typeid(SceneLoader),    typeid(KeyboardAxes), typeid(UiEventSystem), typeid(PhysicsWorld),
        typeid(PointerPicking), typeid(Tweens),       typeid(Animators),     typeid(GameService)};
    EXPECT_EQ(orderOf(menuFirst.world()), declared);
    EXPECT_EQ(orderOf(levelFirst.world()), declared);
}

TEST(WorldServices, AServiceMadeEarlierInTheOrderDuringAPassJoinsFromTheNextPhase) {
    struct MakesPhysics : WorldService {
        explicit MakesPhysics(World& w) : world(w) {}
        World& world;
        int begins = 0;
        void beginFrame() override {
            ++begins;
            world.service<PhysicsWorld>(); // listed, so it goes before this one
        }
    };
    TestWorld w;
    auto& maker = w->service<MakesPhysics>();
    w.frames(2);
    EXPECT_EQ(maker.begins, 2); // run once a frame although the list grew in front of it
    EXPECT_NE(w->findService<PhysicsWorld>(), nullptr);
}

namespace {

// Counts the phases it is visited in; the frame handlers come from a base class.
struct PhaseCounts : WorldService {
    int begins = 0, fixed = 0, animates = 0, lates = 0, ends = 0;
    void beginFrame() override { ++begins; }
    void lateUpdate() override { ++lates; }
};

struct CountsThroughItsBase : PhaseCounts {
    explicit CountsThroughItsBase(World&) {}
    void animate() override { ++animates; }
};

struct JoinsTheRunningPass : WorldService {
    explicit JoinsTheRunningPass(World&) {}
    int begins = 0;
    void beginFrame() override { ++begins; }
};

// Makes the service above in its first beginFrame; unlisted services keep the order they were
// made in, so the new one comes after it.
struct MakesAJoiner : WorldService {
    explicit MakesAJoiner(World& w) : world(w) {}
    World& world;
    void beginFrame() override { world.service<JoinsTheRunningPass>(); }
};

} // namespace

TEST(WorldServices, EachServiceIsVisitedInThePhasesItsClassHandlesAndAJoinerInThePassUnderWay) {
    static_assert(servicePhasesOf<CountsThroughItsBase>() ==
                  ((1u << kBeginFramePhase) | (1u << kAnimatePhase) | (1u << kLateUpdatePhase)));
    static_assert(servicePhasesOf<Latecomer>() == 1u << kEndOfFramePhase);
    static_assert(servicePhasesOf<GameService>() == 0);
    TestWorld w;
    auto& counts = w->service<CountsThroughItsBase>();
    w->service<MakesAJoiner>();
    w.frames(3);
    EXPECT_EQ(counts.begins, 3);
    EXPECT_EQ(counts.animates, 3);
    EXPECT_EQ(counts.lates, 3);
    EXPECT_EQ(w->service<JoinsTheRunningPass>().begins, 3);
    // Held frames (a full-screen ad) still begin.
    w->setHeld(true);
    w.frames(2);
    EXPECT_EQ(counts.begins, 5);
    EXPECT_EQ(counts.animates, 3);
}
