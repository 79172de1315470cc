// The loader's and the concrete mixer's tipping bodies: the loader's sand follows the tip angle
// and its tailgate swings twice as far; the mixer's pour builds up one particle a step to 101
// and its buttons show and hide each other.

#include "engine/physics/Collider.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/ui/Button.hpp"
#include "machines/Loader.hpp"
#include "machines/LoadingObjects.hpp"
#include "machines/MachineRig.hpp"
#include "machines/Mixture.hpp"

#include <gtest/gtest.h>

using namespace candy;
using namespace candy::test;

namespace {

struct LoaderRig : MachineRig {
    std::vector<Node*> j = chain({"Body", "Door"});
    Node* sandNode = w.node("Sand");
    ParticleSystem* sand = sandNode->addComponent<ParticleSystem>();
    Loader* l = root->addComponent<Loader>();
    LoaderRig() {
        l->body = Ref<Node>(j[0]), l->door = Ref<Node>(j[1]);
        l->sandParticles = Ref<ParticleSystem>(sand);
        l->minBody = -40, l->maxBody = 0, l->maxparticles = 1000;
    }
};

} // namespace

TEST(Loader, TheSandFollowsTheTipAngleAndShowsOnlyAbove50) {
    struct Case {
        float angle;
        int limit;
        bool shown;
    } cases[] = {
        {-20, 500, true},  {-2, 50, false}, {-2.1f, 52, true}, {-40, 1000, true},
        {-0.3f, 7, false}, {0, 777, true},  {3, 777, true}, // at rest or past it nothing changes
    };
    for (auto& c : cases) {
        LoaderRig r;
        r.sand->maxParticles = 777;
        r.sandNode->setActive(true);
        r.l->PercentageParticle(c.angle);
        EXPECT_EQ(r.sand->maxParticles, c.limit) << c.angle;
        EXPECT_EQ(r.sandNode->activeSelf(), c.shown) << c.angle;
    }
}

TEST(Loader, TipsToMinBodyWithTheDoorAtTwiceTheIncrementAndComesBack) {
    LoaderRig r;
    r.l->StateBody = 1;
    r.steps(r.l, 10);
    EXPECT_NEAR(signedZ(r.j[0]), -4, 1e-3);
    EXPECT_NEAR(signedZ(r.j[1]), -8, 1e-3); // the door is a child: its own turn is twice the body's
    // The sand saw the angle from before each step: -3.6 at the tenth (truncated: 89 or 90).
    EXPECT_NEAR(r.sand->maxParticles, 90, 1);
    r.steps(r.l, 200);
    float tipped = signedZ(r.j[0]);
    EXPECT_LE(tipped, -40 + 1e-3);
    EXPECT_GE(tipped, -40.4f - 1e-3);
    EXPECT_NEAR(signedZ(r.j[1]), 2 * tipped, 1e-2); // no limits of its own: it moves with the body
    EXPECT_NEAR(r.sand->maxParticles, (tipped + 0.4f) / -40 * 1000, 1); // the last move's angle before it
    EXPECT_TRUE(r.sandNode->activeSelf());
    // Any other state holds.
    r.l->StateBody = 2;
    r.steps(r.l, 5);
    EXPECT_NEAR(signedZ(r.j[0]), tipped, 1e-4);
    // Back: the body comes to rest no further than one increment past maxBody; the sand is hidden
    // on the way.
    r.l->StateBody = 0;
    r.steps(r.l, 200);
    EXPECT_GE(signedZ(r.j[0]), -1e-3);
    EXPECT_LE(signedZ(r.j[0]), 0.4f + 1e-3);
    EXPECT_NEAR(signedZ(r.j[1]), 2 * signedZ(r.j[0]), 1e-2);
    EXPECT_FALSE(r.sandNode->activeSelf());
}

TEST(Loader, AtRestInTheReturnStateNothingMoves) {
    LoaderRig r;
    r.sand->maxParticles = 321;
    r.steps(r.l, 20);
    EXPECT_NEAR(signedZ(r.j[0]), 0, 1e-4); // 0 is not below maxBody 0
    EXPECT_NEAR(signedZ(r.j[1]), 0, 1e-4);
    EXPECT_EQ(r.sand->maxParticles, 321);
}

namespace {

struct MixerRig : MachineRig {
    std::vector<Node*> j = chain({"Body", "Drum"});
    ParticleSystem* pour = w.node("Pour")->addComponent<ParticleSystem>();
    Button* onB = w.node("On")->addComponent<Button>();
    Button* offB = w.node("Off")->addComponent<Button>();
    Button* unloadB = w.node("Unload")->addComponent<Button>();
    Mixture* m = root->addComponent<Mixture>();
    MixerRig(float minBody = -60) {
        m->body = Ref<Node>(j[0]), m->body2 = Ref<Node>(j[1]);
        m->particle = Ref<ParticleSystem>(pour);
        m->onbtn = Ref<Button>(onB), m->offbtn = Ref<Button>(offB), m->unloadbtn = Ref<Button>(unloadB);
        m->minBody = minBody, m->maxBody = 0;
        m->onStart();
    }
};

} // namespace

TEST(Mixture, ThePourCountRisesOneAStepTo101AndFallsBackToZero) {
    MixerRig r;
    EXPECT_EQ(r.pour->maxParticles, 0); // set before the first frame
    r.m->StateBody = 1;
    struct Case {
        int steps, count;
    } up[] = {{1, 1}, {1, 2}, {48, 50}, {51, 101}, {19, 101}}; // the body still moves at 120 steps
    for (auto& c : up) {
        r.steps(r.m, c.steps);
        EXPECT_EQ(r.pour->maxParticles, c.count);
    }
    EXPECT_LT(signedZ(r.j[0]), -47);
    r.m->StateBody = 0;
    r.steps(r.m, 1);
    EXPECT_EQ(r.pour->maxParticles, 100);
    r.steps(r.m, 100);
    EXPECT_EQ(r.pour->maxParticles, 0);
    r.steps(r.m, 5);
    EXPECT_EQ(r.pour->maxParticles, 0);
    // Any other state holds the body and the pour.
    r.m->StateBody = 1;
    r.steps(r.m, 3);
    r.m->StateBody = 7;
    float held = signedZ(r.j[0]);
    r.steps(r.m, 3);
    EXPECT_EQ(r.pour->maxParticles, 3);
    EXPECT_NEAR(signedZ(r.j[0]), held, 1e-4);
}

TEST(Mixture, ThePourStopsChangingWhenTheBodyStopsAtItsLimit) {
    MixerRig r(-2);
    r.m->StateBody = 1;
    r.steps(r.m, 20);
    int stopped = r.pour->maxParticles;
    EXPECT_GE(stopped, 5);
    EXPECT_LE(stopped, 6);
    r.steps(r.m, 20);
    EXPECT_EQ(r.pour->maxParticles, stopped);
}

TEST(Mixture, ButtonsShowAndHideEachOtherAndUnloadSwitchesTheState) {
    struct Case {
        const char* ops; // o = On, f = off, u = Unload
        bool onAtStart;
        int stateAtStart;
        bool on, onShown, offShown, unloadShown;
        int state;
    } cases[] = {
        {"o", false, 0, false, false, true, true, 0}, // On() does not start the drum
        {"o", true, 0, true, false, true, true, 0},     {"f", true, 1, false, true, false, false, 0},
        {"u", false, 0, false, true, true, true, 1},    {"uu", false, 0, false, true, true, true, 0},
        {"u", false, 2, false, true, true, true, 0}, // anything but 0 goes to 0
        {"ouf", true, 0, false, true, false, false, 0},
    };
    for (auto& c : cases) {
        MixerRig r;
        r.m->on = c.onAtStart;
        r.m->StateBody = c.stateAtStart;
        for (const char* p = c.ops; *p; ++p) {
            if (*p == 'o') r.m->On();
            if (*p == 'f') r.m->off();
            if (*p == 'u') r.m->Unload();
        }
        EXPECT_EQ(r.m->on, c.on) << c.ops;
        EXPECT_EQ(r.m->StateBody, c.state) << c.ops;
        EXPECT_EQ(r.onB->node().activeSelf(), c.onShown) << c.ops;
        EXPECT_EQ(r.offB->node().activeSelf(), c.offShown) << c.ops;
        EXPECT_EQ(r.unloadB->node().activeSelf(), c.unloadShown) << c.ops;
    }
}

TEST(Mixture, TheDrumSpinsAboutItsOwnXOnlyWhileOn) {
    MixerRig r;
    r.m->on = true;
    r.m->speed = 30;
    r.w.frames(60);
    EXPECT_NEAR(signedX(r.j[1]), 30, 0.1);
    r.m->off();
    r.w.frames(60);
    EXPECT_NEAR(signedX(r.j[1]), 30, 0.1);
}

TEST(LoadingObjects, HidesTheFirstChildOfAnObjectWithExactlyTheName) {
    struct Case {
        const char* name;
        bool reacts;
    } cases[] = {{"Sand", true}, {"Sand 2", false}, {"sand", false}, {"Wet Sand", false}};
    for (auto& c : cases) {
        MachineRig r;
        auto* v = r.root->addComponent<LoadingObjects>();
        v->objectName = "Sand";
        Node* o = r.w.node(c.name);
        Node* load = r.w.node("Load", o);
        r.w.node("Second", o);
        auto* box = o->addComponent<BoxCollider>();
        v->onTriggerEnter(*box);
        EXPECT_EQ(load->activeSelf(), !c.reacts) << c.name;
        load->setActive(false);
        v->onTriggerExit(*box);
        EXPECT_EQ(load->activeSelf(), c.reacts) << c.name;
        EXPECT_TRUE(o->child(1)->activeSelf());
    }
    // No child: nothing to hide, and no harm.
    MachineRig r;
    auto* v = r.root->addComponent<LoadingObjects>();
    v->objectName = "Sand";
    auto* box = r.w.node("Sand")->addComponent<BoxCollider>();
    v->onTriggerEnter(*box);
    v->onTriggerExit(*box);
}
