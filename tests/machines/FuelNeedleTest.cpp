// The fuel gauge's needle, watched frame by frame as the child sees it: while the vehicle moves
// it turns a little every frame, at the rate its whole-number speed sets, and it stands still
// when the vehicle (nearly) stops or the game is paused.

#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/WheeledVehicle.hpp"
#include "machines/MachineRig.hpp"
#include "machines/Petrol.hpp"

#include <gtest/gtest.h>

using namespace candy;
using namespace candy::test;

TEST(FuelNeedle, TurnsEveryFrameAtTheRateOfTheVehiclesSpeed) {
    MachineRig r;
    Node* car = r.w.node("Car");
    auto* body = car->addComponent<Rigidbody>();
    body->useGravity = false;
    car->addComponent<BoxCollider>();
    auto* vehicle = car->addComponent<WheeledVehicle>();
    Node* needle = r.w.node("Needle");
    needle->setEulerAngles({0, 0, 10});
    auto* petrol = r.root->addComponent<Petrol>();
    petrol->FuelNeedle = needle;
    petrol->vehicleLink = Ref<WheeledVehicle>(vehicle);
    r.w.frames(2);
    struct Phase {
        const char* what;
        float metresPerSecond, timeScale;
        float degreesPerFrame; // speed in km/h, truncated, / 5 x 80 x factor 0.1, over 1/60 s
    } phases[] = {
        {"18 km/h", 5, 1, 18 / 5.0f * 80 * 0.1f / 60},
        {"7.2 km/h, read as 7", 2, 1, 7 / 5.0f * 80 * 0.1f / 60},
        {"0.72 km/h, below one", 0.2f, 1, 0},
        {"18 km/h while paused", 5, 0, 0},
    };
    for (const Phase& p : phases) {
        SCOPED_TRACE(p.what);
        body->setVelocity({0, 0, p.metresPerSecond});
        r.w->clock().timeScale = p.timeScale;
        r.w.frames(2); // the physics step has taken the new speed
        float last = needle->eulerAngles().z;
        for (int frame = 0; frame < 20; ++frame) {
            r.w.frames(1);
            const float now = needle->eulerAngles().z;
            EXPECT_NEAR(now - last, p.degreesPerFrame, 2e-3) << "frame " << frame;
            last = now;
        }
    }
}
