#include "story/CandyChecker.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "story/Candy.hpp"
#include "story/DirectorLevel1.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;

namespace {

// The hand-over area (a trigger box at the origin) reporting to a director with a request open,
// and a candy carried along x as a finger drags it: a ball with a kinematic body, as in Level 1.
struct HandOver {
    TestWorld w;
    DirectorLevel1* director = w.node("Director")->addComponent<DirectorLevel1>();
    Node* area = w.node("HandOver");
    Node* candy = w.node("CandyDonut");

    HandOver() {
        area->addComponent<BoxCollider>()->isTrigger = true;
        area->addComponent<CandyChecker>()->ld = director;
        candy->setPosition({-3, 0, 0});
        candy->addComponent<Candy>()->type = CandyType::Donut;
        candy->addComponent<SphereCollider>()->radius = 0.2f;
        candy->addComponent<Rigidbody>()->isKinematic = true;
        w.frames(1);
        ask(CandyType::Donut);
    }
    void ask(CandyType kind) {
        director->expectedCandy = kind;
        director->paused = true;
    }
    // Carries the candy to x over `frames` frames, never letting go.
    void carryTo(float x, int frames = 30) {
        const Vector3 from = candy->position();
        for (int i = 1; i <= frames; ++i) {
            candy->setPosition(from + (Vector3{x, 0, 0} - from) * (static_cast<float>(i) / frames));
            w.frames(1);
        }
    }
};

} // namespace

TEST(CandyChecker, TheRightCandyServesTheMomentItTouchesEvenDraggedThroughAndOn) {
    HandOver h;
    h.carryTo(-1);
    EXPECT_TRUE(h.director->paused);
    // Through the area and out the other side, still held: the customer was served on the way.
    h.carryTo(3);
    EXPECT_FALSE(h.director->paused);
}

TEST(CandyChecker, EveryTouchOfOneDragHandsTheCandyOverAgain) {
    HandOver h;
    h.carryTo(0);
    EXPECT_FALSE(h.director->paused);
    // The next customer asks for the same kind while the candy is still in the area: staying
    // there hands nothing over, leaving and coming back in does.
    h.ask(CandyType::Donut);
    h.w.frames(10);
    EXPECT_TRUE(h.director->paused);
    h.carryTo(-3);
    EXPECT_TRUE(h.director->paused);
    h.carryTo(0);
    EXPECT_FALSE(h.director->paused);
}

TEST(CandyChecker, OtherKindsAndThingsThatAreNoCandyChangeNothing) {
    HandOver h;
    h.candy->getComponent<Candy>()->type = CandyType::PurplePop;
    h.carryTo(0);
    EXPECT_TRUE(h.director->paused);
    h.carryTo(-3);
    // A ball without a Candy (a customer's hand, say) is no hand-over.
    h.w->destroy(h.candy->getComponent<Candy>());
    h.w.frames(1);
    h.carryTo(0);
    EXPECT_TRUE(h.director->paused);
    EXPECT_EQ(h.director->expectedCandy, CandyType::Donut);
}
