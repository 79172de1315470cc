// The customer who asks turns to face the camera at its turning speed, and turns again whenever
// the camera, the customer or what it stands on moves, also after it has long stood still.

#include "story/AskerFacesCamera.hpp"

#include "engine/camera/Camera.hpp"
#include "story/DirectorLevel1.hpp"
#include "story/NPCActionsManger.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace candy;
using candy::test::TestWorld;

namespace {

// A camera, a counter, two customers in a line (the first at the counter) and a director whose
// request is open (its node stays inactive, so its story does not run).
struct Counter {
    TestWorld w;
    Node* camera = nullptr;
    Node* line = nullptr;
    Node* asker = nullptr;
    Node* other = nullptr;
    DirectorLevel1* director = nullptr;
    AskerFacesCamera* turner = nullptr;

    Counter() {
        camera = w.node("Camera");
        camera->setTag("MainCamera");
        camera->addComponent<Camera>();
        camera->setPosition({0, 1, -10});
        Node* counter = w.node("Counter");
        counter->setPosition({0, 0, 0.5f});
        line = w.node("Line");
        asker = w.node("Asker", line);
        asker->setEulerAngles({0, 90, 0});
        other = w.node("Other", line);
        other->setPosition({5, 0, 5});
        Node* directorNode = w.node("Director");
        directorNode->setActive(false);
        director = directorNode->addComponent<DirectorLevel1>();
        director->GameActors = {Ref<NPCActionsManger>(asker->addComponent<NPCActionsManger>()),
                                Ref<NPCActionsManger>(other->addComponent<NPCActionsManger>())};
        director->paused = true;
        turner = w.node("Turner")->addComponent<AskerFacesCamera>();
        turner->ld = director;
        turner->counter = counter;
    }
    // The asker's heading in the world, degrees in [0, 360).
    float heading() const {
        const float y = asker->eulerAngles().y;
        return std::fmod(y + 360.0f, 360.0f);
    }
    // The heading that faces the camera from where the asker stands.
    float facing() const {
        const Vector3 to = camera->position() - asker->position();
        return std::fmod(std::atan2(to.x, to.z) * kRadToDeg + 360.0f, 360.0f);
    }
};

} // namespace

TEST(AskerFacesCamera, TurnsAtItsSpeedAndTurnsAgainWheneverSomethingItFacesFromMoves) {
    {
        Counter c;
        c.w.frames(30); // 120 degrees a second, from 90 toward 180: 60 degrees in half a second
        EXPECT_NEAR(c.heading(), 150, 0.05);
        c.w.frames(30);
        EXPECT_NEAR(c.heading(), 180, 0.05);
    }
    struct Case {
        const char* what;
        std::function<void(Counter&)> change;
        bool turns; // the answer is still open
    } cases[] = {
        {"camera moved",
         [](Counter& c) {
             c.camera->setPosition({10, 1, 0});
         },
         true},
        {"customer turned away by code",
         [](Counter& c) {
             c.asker->setEulerAngles({0, 20, 0});
         },
         true},
        {"customer stepped aside",
         [](Counter& c) {
             c.asker->setPosition({-3, 0, 0});
         },
         true},
        {"the line it stands in turned",
         [](Counter& c) {
             c.line->setEulerAngles({0, 40, 0});
         },
         true},
        {"turned away once the request is answered",
         [](Counter& c) {
             c.director->paused = false;
             c.asker->setEulerAngles({0, 20, 0});
         },
         false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Counter c;
        c.w.frames(200); // faced the camera long ago
        ASSERT_NEAR(c.heading(), c.facing(), 0.05);
        k.change(c);
        const float before = c.heading();
        c.w.frames(120);
        if (k.turns) {
            EXPECT_NEAR(c.heading(), c.facing(), 0.05);
        } else {
            EXPECT_EQ(c.heading(), before);
        }
    }
}
