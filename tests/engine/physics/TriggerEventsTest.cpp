#include "engine/physics/Collider.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/PhysicsRecorder.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "support/TestWorld.hpp"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace candy;
using candy::test::PhysicsRecorder;
using candy::test::takeLines;
using candy::test::TestWorld;
using candy::test::untilStep;
using Lines = std::vector<std::string>;

namespace {

// A static trigger "Gate" (a unit box at the origin) and a kinematic "Cart" (a 0.5 box).
struct GateScene {
    TestWorld w;
    Node* gate = w.node("Gate");
    Node* cart = w.node("Cart");
    GateScene() {
        gate->addComponent<BoxCollider>()->isTrigger = true;
        gate->addComponent<PhysicsRecorder>();
        cart->addComponent<Rigidbody>()->isKinematic = true;
        cart->addComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
        cart->addComponent<PhysicsRecorder>();
    }
    bool frameSteps() {
        double before = w->clock().fixedTime;
        w.frames(1);
        return w->clock().fixedTime > before;
    }
};

} // namespace

TEST(TriggerEvents, KinematicBodyMovedThroughATriggerEntersStaysOnceAStepAndExits) {
    GateScene s;
    // Frame by frame the cart moves 0.1 along x; the boxes overlap while |x| < 0.75.
    Lines expected;
    bool inside = false;
    int steps = 0, overlappingSteps = 0;
    for (int f = 0; f <= 42; ++f) {
        const float x = -2.03f + 0.1f * static_cast<float>(f);
        s.cart->setPosition({x, 0, 0});
        if (!s.frameSteps()) continue;
        ++steps;
        const bool now = std::abs(x) < 0.75f;
        overlappingSteps += now;
        const char* what = now ? (inside ? "stay" : "enter") : (inside ? "exit" : nullptr);
        if (what) {
            expected.push_back(std::string("Gate: ") + what + " Cart");
            expected.push_back(std::string("Cart: ") + what + " Gate");
        }
        inside = now;
    }
    EXPECT_EQ(steps, 35); // 5 physics steps every 6 frames of 1/60 s
    EXPECT_GE(overlappingSteps, 10);
    EXPECT_EQ(takeLines(s.w), expected);
    EXPECT_EQ(std::count(expected.begin(), expected.end(), "Gate: stay Cart"), overlappingSteps - 1);

    // Paused, no step runs: moving into the gate says nothing until time runs again.
    s.w->clock().timeScale = 0;
    s.cart->setPosition({0, 0, 0});
    s.w.frames(10);
    EXPECT_TRUE(takeLines(s.w).empty());
    s.w->clock().timeScale = 1;
    untilStep(s.w);
    EXPECT_EQ(takeLines(s.w), (Lines{"Gate: enter Cart", "Cart: enter Gate"}));
}

TEST(TriggerEvents, AVolumeThatLeavesWhileInsideATriggerSendsExitToTheOtherSideOnly) {
    struct Case {
        const char* what;
        bool actOnGate; // else on the cart
        std::function<void(TestWorld&, Node*)> leave;
        std::function<void(TestWorld&, Node*)> comeBack; // null: gone for good
    } cases[] = {
        {"collider disabled", false,
         [](TestWorld&, Node* n) { n->getComponent<BoxCollider>()->setEnabled(false); },
         [](TestWorld&, Node* n) { n->getComponent<BoxCollider>()->setEnabled(true); }},
        {"node hidden", false, [](TestWorld&, Node* n) { n->setActive(false); },
         [](TestWorld&, Node* n) { n->setActive(true); }},
        {"collider destroyed", false,
         [](TestWorld& w, Node* n) { w->destroy(n->getComponent<BoxCollider>()); }, nullptr},
        {"node destroyed", false, [](TestWorld& w, Node* n) { w->destroy(n); }, nullptr},
        {"trigger disabled", true,
         [](TestWorld&, Node* n) { n->getComponent<BoxCollider>()->setEnabled(false); },
         [](TestWorld&, Node* n) { n->getComponent<BoxCollider>()->setEnabled(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GateScene s;
        s.cart->setPosition({0.1f, 0, 0});
        s.w.frames(3);
        ASSERT_EQ(takeLines(s.w)[0], "Gate: enter Cart");
        Node* leaver = c.actOnGate ? s.gate : s.cart;
        const std::string stayer = c.actOnGate ? "Cart" : "Gate";
        const std::string gone = leaver->name();

        c.leave(s.w, leaver);
        s.w.frames(1); // destroys happen at the end of the frame
        Lines lines = takeLines(s.w);
        // Steps before a deferred destroy still see the pair; the exit comes last, once.
        std::erase_if(lines, [](const std::string& l) { return l.find(": stay ") != std::string::npos; });
        EXPECT_EQ(lines, (Lines{stayer + ": exit " + gone}));
        s.w.frames(5);
        EXPECT_TRUE(takeLines(s.w).empty());

        if (!c.comeBack) continue;
        c.comeBack(s.w, leaver);
        untilStep(s.w);
        EXPECT_EQ(takeLines(s.w), (Lines{"Gate: enter Cart", "Cart: enter Gate"}));
    }
}

TEST(TriggerEvents, PairsReportOnlyWithARigidBodyOnOneSideAndNeverWithinOneBody) {
    TestWorld w;
    Node* gate = w.node("Gate");
    gate->addComponent<BoxCollider>()->isTrigger = true;
    gate->addComponent<PhysicsRecorder>();
    // A static box inside the static trigger: no body on either side, nothing to report.
    w.node("Rock")->addComponent<BoxCollider>();
    // A kinematic body whose own trigger overlaps its own box: the same body, nothing to report.
    Node* cart = w.node("Cart");
    cart->setPosition({5, 0, 0});
    cart->addComponent<Rigidbody>()->isKinematic = true;
    cart->addComponent<BoxCollider>();
    Node* sensor = w.node("Sensor", cart);
    sensor->addComponent<BoxCollider>()->isTrigger = true;
    sensor->addComponent<PhysicsRecorder>();
    w.frames(6);
    EXPECT_TRUE(takeLines(w).empty());

    // The rock gets a kinematic body: now the pair counts.
    w->find("Rock")->addComponent<Rigidbody>()->isKinematic = true;
    untilStep(w);
    EXPECT_EQ(takeLines(w), (Lines{"Gate: enter Rock"}));
}

TEST(TriggerEvents, EveryKindOfVolumeStaysInsideATriggerStepAfterStep) {
    auto box = Mesh::box({0.6f, 0.6f, 0.6f});
    const std::function<void(Node*)> kinds[] = {
        [](Node* n) {
            n->addComponent<BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
        },
        [](Node* n) { n->addComponent<SphereCollider>()->radius = 0.3f; },
        [](Node* n) { n->addComponent<CapsuleCollider>()->height = 1; },
        [&](Node* n) { n->addComponent<MeshCollider>()->mesh = box.get(); },
    };
    for (bool moverIsTrigger : {false, true}) {
        for (const auto& makeVolume : kinds) {
            TestWorld w;
            Node* zone = w.node("Zone");
            auto* zoneBox = zone->addComponent<BoxCollider>();
            zoneBox->size = {4, 4, 4};
            zoneBox->isTrigger = !moverIsTrigger;
            zone->addComponent<PhysicsRecorder>();
            Node* mover = w.node("Mover");
            mover->setPosition({0.3f, -0.2f, 0.1f});
            mover->addComponent<Rigidbody>()->isKinematic = true;
            makeVolume(mover);
            static_cast<Collider*>(mover->components().back().get())->isTrigger = moverIsTrigger;
            for (int i = 0; i < 10; ++i)
                untilStep(w);
            Lines expected{"Zone: enter Mover"};
            expected.insert(expected.end(), 9, "Zone: stay Mover");
            auto* volume = static_cast<Collider*>(mover->components().back().get());
            EXPECT_EQ(takeLines(w), expected)
                << static_cast<int>(volume->kind()) << " trigger " << moverIsTrigger;
        }
    }
}

namespace {

// Hides whatever enters its trigger, and takes the body off the next one, from the handler.
struct Bouncer : Behaviour {
    void onTriggerEnter(Collider& other) override {
        logLine("Bouncer: enter " + other.node().name());
        if (other.node().name() == "Cart") other.node().setActive(false);
        if (auto* rb = other.node().getComponent<Rigidbody>(); rb && other.node().name() == "Van")
            rb->setEnabled(false);
    }
    void onTriggerExit(Collider& other) override { logLine("Bouncer: exit " + other.node().name()); }
};

} // namespace

TEST(TriggerEvents, HandlersMayHideOrTakeApartWhatTheyAreToldAbout) {
    GateScene s;
    s.gate->addComponent<Bouncer>();
    Node* van = s.w.node("Van");
    van->setPosition({0, 0.2f, 0});
    van->addComponent<Rigidbody>()->isKinematic = true;
    van->addComponent<SphereCollider>()->radius = 0.2f;
    van->addComponent<PhysicsRecorder>();
    untilStep(s.w);
    // The cart is hidden in the gate's enter handler: the gate hears it leave at once, and the
    // cart's own side hears nothing of the enter. The van loses its body: it is static now,
    // and a static volume in a static trigger is no pair, so it leaves at the next step.
    EXPECT_EQ(takeLines(s.w),
              (Lines{"Gate: enter Cart", "Bouncer: enter Cart", "Gate: exit Cart", "Bouncer: exit Cart",
                     "Gate: enter Van", "Bouncer: enter Van", "Van: enter Gate"}));
    untilStep(s.w);
    EXPECT_EQ(takeLines(s.w), (Lines{"Gate: exit Van", "Bouncer: exit Van", "Van: exit Gate"}));
    untilStep(s.w);
    EXPECT_TRUE(takeLines(s.w).empty());
}

TEST(TriggerEvents, WithinAStepExitsComeBeforeEnters) {
    // The cart jumps from one gate into another between two steps: whatever it did in the gate
    // it left is over before anything starts in the next one.
    GateScene s;
    Node* next = s.w.node("NextGate");
    next->setPosition({5, 0, 0});
    next->addComponent<BoxCollider>()->isTrigger = true;
    next->addComponent<PhysicsRecorder>();
    untilStep(s.w);
    ASSERT_EQ(takeLines(s.w), (Lines{"Gate: enter Cart", "Cart: enter Gate"}));
    s.cart->setPosition({5, 0, 0});
    untilStep(s.w);
    Lines lines = takeLines(s.w);
    ASSERT_EQ(lines.size(), 4u);
    std::sort(lines.begin(), lines.begin() + 2);
    std::sort(lines.begin() + 2, lines.end());
    EXPECT_EQ(lines,
              (Lines{"Cart: exit Gate", "Gate: exit Cart", "Cart: enter NextGate", "NextGate: enter Cart"}));
}

TEST(TriggerEvents, AnOverlapAtTheEdgeNeitherFlickersNorStartsEarly) {
    // A ball on the cart touches the gate when its centre is 0.75 from the gate's. A pair that
    // has entered stays while the gap is under 5 mm, so that a resting overlap that wavers at the
    // edge does not flicker; one that has not entered enters only once they overlap.
    struct Step {
        float gap;         // negative: overlapping by that much
        const char* heard; // nullptr: nothing at all
    } steps[] = {
        {0.003f, nullptr}, {-0.01f, "enter"},  {0.001f, "stay"},  {0.004f, "stay"},
        {0.001f, "stay"},  {0.004f, "stay"},   {0.03f, "exit"},   {0.003f, nullptr},
        {0.001f, nullptr}, {-0.001f, "enter"}, {-0.001f, "stay"},
    };
    GateScene s;
    s.gate->getComponent<PhysicsRecorder>()->setEnabled(false); // the cart's side is enough
    s.w->destroy(s.cart->getComponent<BoxCollider>());
    s.w.frames(1);
    s.cart->addComponent<SphereCollider>()->radius = 0.25f;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.gap);
        s.cart->setPosition({0.75f + step.gap, 0, 0});
        untilStep(s.w);
        const Lines heard = takeLines(s.w);
        if (!step.heard) {
            EXPECT_TRUE(heard.empty()) << heard.front();
        } else {
            EXPECT_EQ(heard, (Lines{std::string("Cart: ") + step.heard + " Gate"}));
        }
    }
}
