/*
 * Checks what a ray reports when it meets a collider, and how the pointer uses such picking to
 * send down, drag and up events to behaviours. The ray tests cast straight into a scene of known
 * sizes, so each expected distance can be worked out by hand. The pointer tests project a node's
 * position through the camera, put the pointer there, run frames and read the events from the log
 * that PhysicsRecorder writes. Since takeLines empties that log, each check sees only what
 * happened after the one before it.
 */
#include "engine/camera/Camera.hpp"
#include "engine/core/Input.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsRecorder.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Mesh.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::PhysicsRecorder;
using candy::test::takeLines;
using candy::test::TestWorld;
using Lines = std::vector<std::string>;

namespace {

// The main camera at `at`, looking along +z.
Camera* mainCamera(TestWorld& w, Vector3 at) {
    // The camera is returned so that a test can turn a place in the world into the screen point to
    // press.
    Node* n = w.node("Camera");
    n->setTag("MainCamera");
    n->setPosition(at);
    return n->addComponent<Camera>();
}

} // namespace

TEST(Raycast, MeshHitsReportTheTextureCoordinateUnderTheHit) {
    // A 2 x 2 quad, turned and scaled: its local (x, y) in [-1, 1] maps to uv ((x+1)/2, (y+1)/2).
    struct Case {
        Vector2 local;
        Vector2 uv;
    } cases[] = {{{0, 0}, {0.5f, 0.5f}},
                 {{-0.9f, -0.9f}, {0.05f, 0.05f}},
                 {{0.8f, -0.6f}, {0.9f, 0.2f}},
                 {{-0.5f, 0.95f}, {0.25f, 0.975f}},
                 {{0.99f, 0.99f}, {0.995f, 0.995f}}};
    TestWorld w;
    // The collider is given only a raw pointer, so this variable must keep the mesh alive for as
    // long as rays are cast.
    auto quad = Mesh::quad({2, 2});
    Node* canvas = w.node("Canvas");
    canvas->setPosition({1, 2, 5});
    canvas->setLocalEulerAngles({10, 25, 0});
    // Uneven scale on purpose: the texture coordinate belongs to the quad's own surface and must
    // not change with it.
    canvas->setLocalScale({1.5f, 0.5f, 1});
    canvas->addComponent<MeshCollider>()->mesh = quad.get();
    for (const Case& c : cases) {
        SCOPED_TRACE(toString(c.local));
        // For example, local (0.8, -0.6) should give uv (1.8 / 2, 0.4 / 2) = (0.9, 0.2), wherever
        // the turn and scale put that point in the world.
        const Vector3 target = canvas->transformPoint({c.local.x, c.local.y, 0});
        // Starting 3 back along the unit forward direction makes the expected distance 3 for every
        // case.
        const Vector3 origin = target - canvas->forward() * 3; // the quad faces -z
        RaycastHit hit;
        ASSERT_TRUE(Physics::raycast(w.world(), {origin, canvas->forward()}, hit));
        EXPECT_EQ(hit.node, canvas);
        EXPECT_EQ(hit.kind, ColliderKind::Mesh);
        EXPECT_NEAR(hit.textureCoord.x, c.uv.x, 1e-3);
        EXPECT_NEAR(hit.textureCoord.y, c.uv.y, 1e-3);
        EXPECT_NEAR(hit.distance, 3, 1e-4);
        EXPECT_NEAR(dot(hit.normal, canvas->forward()), -1, 1e-4);
        // From behind, the quad is not there.
        EXPECT_FALSE(Physics::raycast(w.world(), {target + canvas->forward() * 3, -canvas->forward()}, hit));
    }

    // Through the camera: the centre of the screen looks at the centre of the quad.
    Node* camNode = w.node("Camera");
    camNode->setTag("MainCamera");
    // Six units out on the visible side and turned like the quad, so the view's middle line runs
    // through the quad's centre.
    camNode->setPosition(canvas->position() - canvas->forward() * 6);
    camNode->setRotation(canvas->rotation());
    Camera* cam = camNode->addComponent<Camera>();
    RaycastHit hit;
    // The pixel (640, 360) is the middle of a 1280 x 720 screen.
    ASSERT_TRUE(Physics::raycast(w.world(), cam->screenPointToRay({640, 360}), hit));
    EXPECT_NEAR(hit.textureCoord.x, 0.5f, 1e-3);
    EXPECT_NEAR(hit.textureCoord.y, 0.5f, 1e-3);
}

TEST(Raycast, PrimitiveVolumesGiveTheNearestHitWithPointNormalAndDistance) {
    // The directions are all of length 1, so distance is both the length travelled and the factor
    // that leads from the origin to the hit point.
    struct Case {
        const char* what;
        Vector3 origin, direction;
        float maxDistance;
        TriggerHits triggers;
        const char* hitNode; // null: no hit
        float distance;
        Vector3 normal;
    } cases[] = {
        {"box face", {0, 0, -10}, {0, 0, 1}, Physics::kInfinity, TriggerHits::Include, "Box", 9, {0, 0, -1}},
        {"sphere over the box",
         {0, 10, 3},
         {0, -1, 0},
         Physics::kInfinity,
         TriggerHits::Include,
         "Ball",
         8.5f,
         {0, 1, 0}},
        {"capsule side",
         {10, 0, 6},
         {-1, 0, 0},
         Physics::kInfinity,
         TriggerHits::Include,
         "Pill",
         9.5f,
         {1, 0, 0}},
        {"capsule cap",
         {0, -10, 6},
         {0, 1, 0},
         Physics::kInfinity,
         TriggerHits::Include,
         "Pill",
         8.5f,
         {0, -1, 0}},
        {"out of reach", {0, 0, -10}, {0, 0, 1}, 8.9f, TriggerHits::Include, nullptr, 0, {}},
        {"trigger in the way",
         {0, 0, 20},
         {0, 0, -1},
         Physics::kInfinity,
         TriggerHits::Include,
         "Zone",
         5,
         {0, 0, 1}},
        {"trigger ignored",
         {0, 0, 20},
         {0, 0, -1},
         Physics::kInfinity,
         TriggerHits::Ignore,
         "Pill",
         13.5f,
         {0, 0, 1}},
        {"from inside the trigger",
         {0, 0, 14},
         {0, 0, -1},
         Physics::kInfinity,
         TriggerHits::Include,
         "Pill",
         7.5f,
         {0, 0, 1}},
        {"nothing there", {50, 0, 0}, {0, 1, 0}, Physics::kInfinity, TriggerHits::Include, nullptr, 0, {}},
    };
    // Laid out along z: the box fills -1 to 1, the ball 1.5 to 4.5, the pill 5.5 to 6.5 and the
    // zone 9 to 15. From z = 20 looking back, the zone is hit at 20 - 15 = 5; with triggers
    // ignored the pill is hit at 20 - 6.5 = 13.5.
    TestWorld w;
    Node* box = w.node("Box");
    box->addComponent<BoxCollider>()->size = {2, 2, 2};
    Node* ball = w.node("Ball");
    ball->setPosition({0, 0, 3});
    ball->addComponent<SphereCollider>()->radius = 1.5f;
    ball->addComponent<Rigidbody>()->useGravity = false;
    Node* pill = w.node("Pill");
    pill->setPosition({0, 0, 6});
    auto* cap = pill->addComponent<CapsuleCollider>();
    cap->radius = 0.5f;
    // The height includes the round ends: 3 puts the tips at y = -1.5 and 1.5, so a ray up from
    // -10 meets the lower one after 8.5.
    cap->height = 3;
    Node* zone = w.node("Zone");
    zone->setPosition({0, 0, 12});
    auto* zoneBox = zone->addComponent<BoxCollider>();
    zoneBox->size = {6, 6, 6};
    zoneBox->isTrigger = true;

    // No frame has run since the scene was built, so rays must see colliders where they were just
    // placed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        bool got = Physics::raycast(w.world(), {c.origin, c.direction}, hit, c.maxDistance, c.triggers);
        ASSERT_EQ(got, c.hitNode != nullptr);
        // After a miss there is no hit to compare, so the remaining checks are skipped.
        if (!got) continue;
        EXPECT_EQ(hit.node->name(), c.hitNode);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4);
        EXPECT_NEAR(distance(hit.point, c.origin + c.direction * c.distance), 0, 1e-4);
        EXPECT_NEAR(dot(hit.normal, c.normal), 1, 1e-4);
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(w.world(), {{0, 10, 3}, {0, -1, 0}}, hit));
    // The ball is the only volume here with a body, and a hit on its collider must name that body.
    EXPECT_EQ(hit.rigidbody, ball->getComponent<Rigidbody>());
}

TEST(PointerPicking, PressDragAndReleaseOnAVolumeReachItsBehaviours) {
    TestWorld w;
    Camera* cam = mainCamera(w, {0, 0, -10});
    Node* candy = w.node("Candy");
    candy->setPosition({1, 0.5f, 0});
    candy->addComponent<BoxCollider>();
    candy->addComponent<PhysicsRecorder>();
    Input& input = w->input();
    const Vector3 s = cam->worldToScreenPoint(candy->position());
    // The second point is near a corner of the screen, well away from the candy.
    const Vector2 onCandy{s.x, s.y}, empty{20, 20};

    input.setPointer(onCandy, true);
    w.frames(1);
    input.movePointer(empty); // a drag goes on wherever the pointer goes
    w.frames(3);
    input.setPointer(empty, false);
    w.frames(2);
    // The frame of the press gives only a down and the frame of the release only an up; the three
    // frames between give one drag each. The extra frame after the release adds nothing.
    EXPECT_EQ(takeLines(w), (Lines{"Candy: down", "Candy: drag", "Candy: drag", "Candy: drag", "Candy: up"}));

    // A press on empty space, and a press that the user interface took, reach nothing.
    input.setPointer(empty, true);
    w.frames(2);
    input.setPointer(empty, false);
    w.frames(1);
    // Set before the press, because this is what marks the press as the interface's; the pointer
    // is then right on the candy and still no event may come.
    input.setPointerOverUi(true);
    input.setPointer(onCandy, true);
    w.frames(2);
    input.setPointer(onCandy, false);
    w.frames(1);
    EXPECT_TRUE(takeLines(w).empty());
}

TEST(PointerPicking, PointerOnlyVolumesAnswerThePointerAndNothingElse) {
    TestWorld w;
    Camera* cam = mainCamera(w, {0, 1, -10});
    Node* ground = w.node("Ground");
    ground->setPosition({0, -0.5f, 0});
    ground->addComponent<BoxCollider>()->size = {20, 1, 20};
    // A pointer-only slab across the ball's way down, and a wide pointer-only fin on the ball.
    Node* slab = w.node("Slab");
    slab->setPosition({0, 2, 0});
    // At y = 2 and 0.2 thick, the slab lies squarely in the path of a ball dropped from 4.
    auto* slabBox = slab->addComponent<BoxCollider>();
    slabBox->size = {4, 0.2f, 4};
    slabBox->pointerOnly = true;
    slab->addComponent<PhysicsRecorder>();
    Node* ball = w.node("Ball");
    ball->setPosition({0, 4, 0});
    ball->addComponent<SphereCollider>()->radius = 0.5f;
    ball->addComponent<Rigidbody>();
    ball->addComponent<PhysicsRecorder>();
    Node* fin = w.node("Fin", ball);
    fin->setLocalPosition({0, -0.4f, 0});
    auto* finBox = fin->addComponent<BoxCollider>();
    // The fin reaches 1.5 to each side while the ball's radius is 0.5, so a ray at x = 1.2 can
    // meet the fin without touching the ball.
    finBox->size = {3, 0.1f, 3};
    finBox->pointerOnly = true;
    fin->addComponent<PhysicsRecorder>();

    // The ball falls through the slab and comes to rest on its own sphere, the fin in the ground.
    w.seconds(3);
    EXPECT_NEAR(ball->position().y, 0.5f, 0.02f);
    // The slab and the fin have recorders too, so any contact or trigger event with them would add
    // a line here.
    EXPECT_EQ(takeLines(w), (Lines{"Ball: hit Ground/Untagged"}));

    // Rays that take triggers find both; the others pass them by.
    RaycastHit hit;
    // With no trigger choice given, the ray still finds the slab, just as the explicit Include
    // does below.
    ASSERT_TRUE(Physics::raycast(w.world(), {{0, 10, 0}, {0, -1, 0}}, hit));
    EXPECT_EQ(hit.node, slab);
    ASSERT_TRUE(Physics::raycast(w.world(), {{1.2f, 10, 0}, {0, -1, 0}}, hit, Physics::kInfinity,
                                 TriggerHits::Include));
    EXPECT_EQ(hit.node, slab);
    // The slab hides the fin from above; with it switched off, the same ray gets through.
    slab->setActive(false);
    ASSERT_TRUE(Physics::raycast(w.world(), {{1.2f, 10, 0}, {0, -1, 0}}, hit));
    EXPECT_EQ(hit.node, fin);
    // The fin has no body of its own, so the hit names the body on its parent, the ball.
    EXPECT_EQ(hit.rigidbody, ball->getComponent<Rigidbody>());
    ASSERT_TRUE(Physics::raycast(w.world(), {{1.2f, 10, 0}, {0, -1, 0}}, hit, Physics::kInfinity,
                                 TriggerHits::Ignore));
    EXPECT_EQ(hit.node, ground);

    // The pointer on the fin reaches the fin and its body's node.
    const Vector3 s = cam->worldToScreenPoint(fin->transformPoint({1.2f / 1.5f, 0, 0}));
    // The point is 0.8 from the fin's centre: outside the ball's 0.5 but within the fin's 1.5, so
    // the fin itself takes the press.
    w->input().setPointer({s.x, s.y}, true);
    w.frames(1);
    w->input().setPointer({s.x, s.y}, false);
    w.frames(1);
    // One press is heard twice, first by the node that was hit and then by the node that holds its
    // body.
    EXPECT_EQ(takeLines(w), (Lines{"Fin: down", "Ball: down", "Fin: up", "Ball: up"}));

    // A solid box turned pointer-only at run time lets a falling body through.
    ball->setPosition({0, 4, 0});
    slab->setActive(true);
    slabBox->pointerOnly = false;
    w.seconds(2);
    // Stopped by the now solid slab: its top is at 2.1, so the ball's centre stays near 2.6.
    EXPECT_GT(ball->position().y, 2);
    EXPECT_EQ(takeLines(w), (Lines{"Slab: hit Ball/Untagged", "Ball: hit Slab/Untagged"}));
    // Changed while the ball is lying on it, so the support vanishes under a resting body, which
    // then has to fall to the ground.
    slabBox->pointerOnly = true;
    w.seconds(2);
    EXPECT_NEAR(ball->position().y, 0.5f, 0.02f);
    EXPECT_EQ(takeLines(w), (Lines{"Ball: hit Ground/Untagged"}));
}

TEST(PointerPicking, APressPassesThroughTriggersThatNothingOnTheirSideListensTo) {
    TestWorld w;
    Camera* cam = mainCamera(w, {0, 0, -10});
    // A drop zone (a trigger that only hears what enters it) in front of a customer.
    Node* zone = w.node("DropZone");
    // The zone fills z from -2.5 to -1.5, between the camera and the customer, and is wide enough
    // to cover the customer from the front.
    zone->setPosition({0, 0, -2});
    auto* zoneBox = zone->addComponent<BoxCollider>();
    zoneBox->size = {3, 3, 1};
    zoneBox->isTrigger = true;
    Node* customer = w.node("Customer");
    customer->addComponent<BoxCollider>();
    customer->addComponent<PhysicsRecorder>();
    const Vector3 s = cam->worldToScreenPoint(customer->position());
    // Down in one frame and up in the next leaves no frame for a drag, so a listener gives exactly
    // two lines.
    auto press = [&] {
        w->input().setPointer({s.x, s.y}, true);
        w.frames(1);
        w->input().setPointer({s.x, s.y}, false);
        w.frames(1);
        return takeLines(w);
    };
    EXPECT_EQ(press(), (Lines{"Customer: down", "Customer: up"}));

    // A trigger that listens to the pointer, on its node or on its body's node, takes the press.
    zone->addComponent<PhysicsRecorder>();
    EXPECT_EQ(press(), (Lines{"DropZone: down", "DropZone: up"}));
    // With its own recorder gone the zone hears no pointer, so the last press can only be taken
    // through the cart's body.
    w->destroy(zone->getComponent<PhysicsRecorder>());
    w.frames(1);
    Node* cart = w.node("Cart");
    cart->setPosition({0, 0, -2});
    // Kinematic, so the cart does not fall out of the pointer's line while the frames run.
    cart->addComponent<Rigidbody>()->isKinematic = true;
    cart->addComponent<PhysicsRecorder>();
    zone->setParent(cart, true);
    EXPECT_EQ(press(), (Lines{"Cart: down", "Cart: up"}));
}
