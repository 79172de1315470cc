/*
 * Loads the shipped playground scene and calls the machines' step handlers directly, expecting
 * zero allocations in each measured step. Scene loading, axis input and whole frames stay outside
 * the counter's scope, so only the handlers' own work is measured. Both tests finish by checking
 * that a machine turned, because handlers with nothing to do would pass the zero checks as well.
 */
#include "app/Registration.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "machines/BullDozerControls.hpp"
#include "machines/CompactExcavatorControl.hpp"
#include "machines/Driller.hpp"
#include "machines/ExcavatorControl.hpp"
#include "machines/ExcavatorCutterControl.hpp"
#include "machines/Loader.hpp"
#include "machines/Mixture.hpp"
#include "machines/MobileCran.hpp"
#include "machines/MobileCrane.hpp"
#include "machines/PalletJack.hpp"
#include "machines/Petrol.hpp"
#include "machines/RoadRoller.hpp"
#include "support/AllocationCounter.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace candy;
using candy::test::TestWorld;

namespace {

// Switches each component it finds on and appends it, so calls for different classes build one
// list in call order. The pointers belong to the world, so the list must not outlive it.
template <class T> void collect(World& w, std::vector<Behaviour*>& out) {
    for (T* t : w.findComponents<T>(true)) {
        t->setEnabled(true);
        out.push_back(t);
    }
}

// The machine playground, two frames in.
void loadPlayground(TestWorld& w) {
    registerAllClasses();
    auto& loader = w->service<SceneLoader>();
    std::string error;
    ASSERT_TRUE(loader.configure(std::string(CANDY_SOURCE_DIR) + "/levels",
                                 std::string(CANDY_SOURCE_DIR) + "/assets", error))
        << error;
    // 13 is the playground's build index in levels/scenes.json.
    ASSERT_TRUE(loader.loadImmediately(13));
    w.frames(2);
}

} // namespace

// Every machine of the playground at once, every axis held: the handlers that run each
// physics step allocate nothing.
TEST(MachineAllocations, PhysicsStepHandlersOfThePlaygroundAllocateNothing) {
    TestWorld w;
    loadPlayground(w);
    // A failed ASSERT inside loadPlayground returns from that function only, so the test has to
    // stop itself before it uses a world without its scene.
    if (HasFatalFailure()) return;
    std::vector<Behaviour*> machines;
    collect<ExcavatorControl>(w.world(), machines);
    collect<CompactExcavatorControl>(w.world(), machines);
    collect<ExcavatorCutterControl>(w.world(), machines);
    collect<MobileCrane>(w.world(), machines);
    collect<MobileCran>(w.world(), machines);
    collect<BullDozerControls>(w.world(), machines);
    collect<RoadRoller>(w.world(), machines);
    collect<Driller>(w.world(), machines);
    collect<PalletJack>(w.world(), machines);
    // Guards the zero counts below: with an empty list the loop would run no handler and still
    // pass.
    ASSERT_EQ(machines.size(), 9u);
    {
        // A counter stuck at zero would let every check below pass. The make_unique call has to
        // allocate, so a working counter reads at least 1.
        test::AllocationCounter counter; // the counter sees what is allocated
        auto text = std::make_unique<std::string>(64, 'x');
        EXPECT_GE(counter.count(), 1u);
    }

    const char* axes[] = {"ExcvatorBody", "ExcvatorArm",   "ExcvatorForeArm", "ExcvatorHand",
                          "CraneSwing",   "CraneBoom",     "CraneTelescope",  "CraneRod",
                          "BulldozerArm", "BulldozerHand", "DrillArm",        "DrillTurn",
                          "PalletHand",   "Vertical",      "Horizontal"};
    for (float held : {1.0f, -1.0f}) {
        for (const char* a : axes)
            w->input().setAxis(a, held);
        for (int step = 0; step < 300; ++step) {
            // A fresh counter for each step makes a failure name the first step that allocated.
            test::AllocationCounter counter;
            for (Behaviour* m : machines)
                m->onFixedUpdate();
            ASSERT_EQ(counter.count(), 0u) << "step " << step << " with every axis at " << held;
        }
        w.frames(3);
    }
    // They did move.
    EXPECT_NE(w->find("Excavator/Body")->localEulerAngles().y, 0);
}

// The loader and the mixer tipping and coming back, the loader's fuel needle turning: nothing
// allocated in their steps once the sand has shown and hidden once (the first showing sets the
// effect up in the world), also not when it shows and hides again.
TEST(MachineAllocations, TippingAndTheFuelNeedleAllocateNothing) {
    TestWorld w;
    loadPlayground(w);
    if (HasFatalFailure()) return;
    auto* tipper = w->find("Loader")->getComponent<Loader>();
    auto* mixer = w->find("ConcreteMixer")->getComponent<Mixture>();
    auto* fuel = w->find("LoaderFuel")->getComponent<Petrol>();
    ASSERT_TRUE(tipper && mixer && fuel);
    // The drum turns only while this is on, so onUpdate has work to do when it is measured below.
    mixer->on = true;
    // Unmeasured first round: state 1 tips both bodies, state 0 brings them back, so the measured
    // round starts after one full show and hide.
    for (int state : {1, 0}) {
        tipper->StateBody = state, mixer->StateBody = state;
        for (int step = 0; step < 150; ++step) {
            tipper->onFixedUpdate();
            mixer->onFixedUpdate();
        }
        w.frames(1);
    }
    for (int state : {1, 0}) {
        tipper->StateBody = state, mixer->StateBody = state;
        for (int step = 0; step < 150; ++step) {
            test::AllocationCounter counter;
            tipper->onFixedUpdate();
            mixer->onFixedUpdate();
            mixer->onUpdate();
            fuel->onLateUpdate();
            ASSERT_EQ(counter.count(), 0u) << "step " << step << " in state " << state;
        }
        // Shows that the measured steps included a real tip, nearly to -40 degrees.
        if (state == 1) {
            EXPECT_LE(tipper->angle, -39.6f);
        }
    }
    EXPECT_GE(tipper->angle, 0);
}
