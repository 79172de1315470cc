#include "story/PieceOutline.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;

namespace {

// An outline (a trigger box at the origin) waiting for one piece, and a kinematic hook carried
// along x as a crane swings it, with or without the piece hanging from it.
struct Outline {
    TestWorld w;
    Node* area = w.node("Outline");
    Node* hook = w.node("Hook");
    Node* piece = w.node("Piece");
    Node* sign = w.node("Sign");
    PieceOutline* outline = nullptr;

    Outline() {
        area->addComponent<BoxCollider>()->isTrigger = true;
        outline = area->addComponent<PieceOutline>();
        outline->pieces.emplace_back(piece);
        ActionCall call;
        call.target = sign;
        call.call = "SetActive";
        call.args = {Json(false)};
        compileCall(call);
        outline->onPlaced.calls.push_back(call);
        hook->setPosition({-4, 0, 0});
        hook->addComponent<BoxCollider>();
        hook->addComponent<Rigidbody>()->isKinematic = true;
        piece->setPosition({-4, -6, 0});
        piece->addComponent<BoxCollider>();
        piece->addComponent<Rigidbody>()->isKinematic = true;
        w.frames(1);
    }
    void swingTo(float x) {
        const Vector3 from = hook->position();
        for (int i = 1; i <= 30; ++i) {
            hook->setPosition(from + (Vector3{x, 0, 0} - from) * (static_cast<float>(i) / 30));
            w.frames(1);
        }
    }
};

} // namespace

TEST(PieceOutline, AnEmptyHookChangesNothingThePieceOnItIsPlacedOnce) {
    Outline o;
    o.swingTo(0);
    EXPECT_FALSE(o.outline->placed);
    EXPECT_TRUE(o.sign->activeSelf());
    o.swingTo(-4);
    // The hook takes the piece: it hangs from the hook, its body gone, as a crane's hook does it.
    o.w->destroy(o.piece->getComponent<Rigidbody>());
    o.piece->setParent(o.hook, false);
    o.piece->setLocalPosition({0, -0.5f, 0});
    o.w.frames(1);
    o.swingTo(0);
    EXPECT_TRUE(o.outline->placed);
    EXPECT_FALSE(o.sign->activeSelf());
    EXPECT_TRUE(o.w.log().contains("Piece in place: Piece"));
    // Out and in again runs nothing more.
    o.w.log().clear();
    o.sign->setActive(true);
    o.swingTo(-4);
    o.swingTo(0);
    EXPECT_TRUE(o.sign->activeSelf());
    EXPECT_FALSE(o.w.log().contains("Piece in place"));
}
