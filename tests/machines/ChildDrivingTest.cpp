// The aids that let a small child drive the machines: room round each machine, the goal arrow
// with the next machine's beckoning picture, and a camera that follows and sees through trees.

#include "engine/core/Input.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/WheeledVehicle.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "machines/ClearView.hpp"
#include "machines/FollowCamera.hpp"
#include "machines/GoalPointer.hpp"
#include "machines/KeepApart.hpp"
#include "machines/MachinePicker.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace candy;
using candy::test::TestWorld;

namespace {

// A wide floor with four-wheeled cars on it, 1.8 m wide and 4 m long.
struct Yard {
    TestWorld w;

    Yard() {
        Node* ground = w.node("Ground");
        ground->setPosition({0, -0.5f, 0});
        ground->addComponent<BoxCollider>()->size = {400, 1, 400};
    }

    WheeledVehicle* car(const char* name, Vector3 at, float heading = 0) {
        Node* car = w.node(name);
        car->setPosition(at + Vector3{0, 1, 0});
        car->setEulerAngles({0, heading, 0});
        car->addComponent<Rigidbody>()->mass = 800;
        car->addComponent<BoxCollider>()->size = {1.8f, 0.6f, 4};
        auto* vehicle = car->addComponent<WheeledVehicle>();
        for (Vector3 p : {Vector3{-0.85f, -0.3f, 1.4f}, Vector3{0.85f, -0.3f, 1.4f},
                          Vector3{-0.85f, -0.3f, -1.4f}, Vector3{0.85f, -0.3f, -1.4f}}) {
            Node* wheel = w.node("Wheel", car);
            wheel->setLocalPosition(p);
            VehicleWheel info;
            info.node = wheel;
            info.steers = p.z > 0;
            vehicle->wheels.push_back(info);
        }
        return vehicle;
    }
};

float flatDistance(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// How far apart two machines' rooms are (negative: one is inside the other's), sampled along
// the first one's footprint.
float roomGap(const KeepApart& a, const KeepApart& b) {
    Vector3 a0, a1, b0, b1;
    a.footprint(a0, a1);
    b.footprint(b0, b1);
    const Vector3 along = b1 - b0;
    float gap = 1e9f;
    for (int i = 0; i <= 20; ++i) {
        const Vector3 p = a0 + (a1 - a0) * (i / 20.0f);
        const float t = std::clamp(dot(p - b0, along) / std::max(dot(along, along), 1e-6f), 0.0f, 1.0f);
        gap = std::min(gap, flatDistance(p, b0 + along * t) - a.radius - b.radius);
    }
    return gap;
}

} // namespace

TEST(KeepApart, ADrivenMachineNeitherMountsNorShovesAParkedOneAndCanBackAway) {
    struct Case {
        const char* what;
        bool room;           // both carry KeepApart
        Vector3 parkedAt;    // where the parked machine stands
        float parkedHeading; // degrees
    };
    // The parked machine turned across the path, its middle off to one side: its length is in the way.
    for (Case c : {Case{"end on, no room kept", false, {0, 0, 9}, 0}, Case{"end on", true, {0, 0, 9}, 0},
                   Case{"long side across the path", true, {1.5f, 0, 9}, 90},
                   Case{"glancing off its end", true, {3.2f, 0, 9}, 90}}) {
        SCOPED_TRACE(c.what);
        Yard y;
        WheeledVehicle* driven = y.car("Driven", {});
        WheeledVehicle* parked = y.car("Parked", c.parkedAt, c.parkedHeading);
        parked->canControl = false;
        driven->maxSpeed = 12; // a child's speed
        KeepApart* rooms[2] = {};
        if (c.room) {
            for (int i = 0; i < 2; ++i) {
                rooms[i] = (i ? parked : driven)->node().addComponent<KeepApart>();
                rooms[i]->radius = 1.2f;
                rooms[i]->length = 2.6f;
            }
        }
        y.w.seconds(1);
        const Vector3 parkedStart = parked->node().position();
        y.w->input().setAxis("Vertical", 1); // full throttle, straight at it
        float highest = 0, tipped = 0, gap = 1e9f;
        for (int frame = 0; frame < 60 * 10; ++frame) {
            y.w.frames();
            highest = std::max(highest, driven->node().position().y);
            tipped = std::max(tipped, 1 - driven->node().up().y);
            if (c.room) gap = std::min(gap, roomGap(*rooms[0], *rooms[1]));
        }
        const float shoved = flatDistance(parked->node().position(), parkedStart);
        if (!c.room) {
            EXPECT_GT(shoved, 1) << "without room kept the parked machine is pushed away";
            continue;
        }
        EXPECT_LT(shoved, 0.2f);
        EXPECT_GT(gap, -0.2f) << "it kept out of the parked machine's room";
        EXPECT_LT(highest, 1.3f) << "it did not climb";
        EXPECT_LT(tipped, 0.02f);
        if (c.parkedAt.x > 3) {
            EXPECT_GT(driven->node().position().z, 20) << "eased aside, it drives on by";
            continue;
        }
        if (c.parkedAt.x == 0) {
            EXPECT_LT(gap, 0.3f) << "held at the edge of the room, not far off";
        }
        // And it is never stuck there: reverse drives it away.
        const float z = driven->node().position().z;
        y.w->input().setAxis("Vertical", -1);
        y.w.seconds(2);
        EXPECT_LT(driven->node().position().z, z - 1.5f);
    }
}

namespace {

// A picker with two machines and their pictures, two goals, one for each, and the arrow.
struct Jobs {
    TestWorld w;
    Node* machine[2] = {w.node("Jack"), w.node("Crane")};
    Node* picture[2] = {w.node("PickJack"), w.node("PickCrane")};
    Node* goal[2] = {w.node("Bay"), w.node("Lift")};
    Node* arrow = w.node("Arrow");
    Node* shape = w.node("Shape", arrow);
    MachinePicker* picker = w.node("Picker")->addComponent<MachinePicker>();
    GoalPointer* pointer = arrow->addComponent<GoalPointer>();

    Jobs() {
        machine[1]->setPosition({10, 0, 0});
        goal[0]->setPosition({0, 0, 12}); // straight ahead of the jack
        goal[1]->setPosition({16, 0, 0}); // to the crane's right
        picture[1]->setLocalScale({0.8f, 0.8f, 1});
        for (int i = 0; i < 2; ++i) {
            PickableMachine m;
            m.machine = machine[i];
            m.picture = picture[i];
            picker->machines.push_back(m);
            GoalStep g;
            g.goal = goal[i];
            g.machine = i;
            pointer->goals.push_back(g);
        }
        pointer->picker = picker;
        pointer->pointer = shape;
        pointer->turnSpeed = 0;
        w.frames();
    }
    float yaw() const { return signedAngle(arrow->eulerAngles().y); }
};

} // namespace

TEST(GoalPointer, PointsTheDrivenMachineToItsGoalThenBeckonsTheNextMachine) {
    Jobs j;
    EXPECT_EQ(j.pointer->current, 0);
    EXPECT_TRUE(j.shape->activeSelf());
    EXPECT_NEAR(j.arrow->position().y, 3.5f, 1e-4f); // riding above the jack
    EXPECT_NEAR(j.yaw(), 0, 0.5f);
    EXPECT_EQ(j.picker->beckoned, -1);

    // The jack drives round: the arrow rides along and keeps turning to the bay.
    j.machine[0]->setPosition({12, 0, 12});
    j.w.frames();
    EXPECT_NEAR(j.arrow->position().x, 12, 1e-4f);
    EXPECT_NEAR(j.yaw(), -90, 0.5f);
    j.machine[0]->setPosition({1, 0, 10}); // close by, the bay's own marker takes over
    j.w.frames();
    EXPECT_FALSE(j.shape->activeSelf());

    // The bay's job is done: nothing left for the jack, so the crane's picture pulses.
    j.goal[0]->setActive(false);
    j.w.frames();
    EXPECT_EQ(j.pointer->current, -1);
    EXPECT_FALSE(j.shape->activeSelf());
    EXPECT_EQ(j.picker->beckoned, 1);
    float smallest = 10, largest = 0;
    for (int frame = 0; frame < 60; ++frame) {
        j.w.frames();
        smallest = std::min(smallest, j.picture[1]->localScale().x);
        largest = std::max(largest, j.picture[1]->localScale().x);
    }
    EXPECT_GE(smallest, 0.8f - 1e-4f) << "it swells from its own size, never shrinks below it";
    EXPECT_GT(largest, 0.88f);
    EXPECT_EQ(j.picture[0]->localScale().x, 1);

    // Picked, the crane stops beckoning, its picture is as it was, and the arrow rides on it.
    j.picker->Select(1);
    j.w.frames();
    EXPECT_EQ(j.picker->beckoned, -1);
    EXPECT_NEAR(j.picture[1]->localScale().x, 0.8f, 1e-4f);
    EXPECT_EQ(j.pointer->current, 1);
    EXPECT_TRUE(j.shape->activeSelf());
    EXPECT_NEAR(j.arrow->position().x, 10, 1e-4f);
    EXPECT_NEAR(j.yaw(), 90, 0.5f);

    // Every job done: no arrow, and no picture left pulsing.
    j.goal[1]->setActive(false);
    j.w.frames();
    EXPECT_FALSE(j.shape->activeSelf());
    EXPECT_EQ(j.picker->beckoned, -1);
}

TEST(GoalPointer, AMachinePickedOutOfTurnIsShownItsOwnJobAndABeckonFromTheLevelStays) {
    Jobs j;
    j.picker->Select(1); // the crane before the jack's job is done
    j.w.frames();
    EXPECT_EQ(j.pointer->current, 1);
    EXPECT_EQ(j.picker->beckoned, -1);
    j.goal[1]->setActive(false); // its job done, the jack's still open: the jack is beckoned
    j.w.frames();
    EXPECT_EQ(j.picker->beckoned, 0);
    j.picker->Select(0);
    j.w.frames();
    EXPECT_EQ(j.pointer->current, 0);

    // What the level beckons itself is left alone while the arrow has nothing to ask.
    j.picker->Beckon(1);
    j.w.frames(3);
    EXPECT_EQ(j.picker->beckoned, 1);
}

namespace {

// A camera following a machine from behind, with a tree between them and one off to the side.
struct View {
    TestWorld w;
    Node* camera = w.node("Camera");
    Node* machine = w.node("Machine");
    Node* trees[2] = {w.node("TreeInTheWay"), w.node("TreeAside")};
    std::vector<std::unique_ptr<Material>> materials;
    ClearView* clear = nullptr;

    View() {
        auto* chase = camera->addComponent<FollowCamera>();
        chase->target = machine;
        chase->offset = {0, 5, -10};
        chase->smoothing = 0;
        trees[0]->setPosition({0, 0, -5});
        trees[1]->setPosition({8, 0, -5});
        for (Node* t : trees) {
            leafy(t, "Trunk", {0, 0.8f, 0}, {0.4f, 1.6f, 0.4f}, 1);
            leafy(t, "Leaves", {0, 2.6f, 0}, {2.2f, 2.2f, 2.2f}, 0.9f);
        }
        clear = camera->addComponent<ClearView>();
        clear->obstacles = {trees[0], trees[1]};
    }
    void leafy(Node* tree, const char* name, Vector3 at, Vector3 size, float alpha) {
        Node* n = w.node(name, tree);
        n->setLocalPosition(at);
        n->setLocalScale(size);
        auto* r = n->addComponent<MeshRenderer>();
        r->setPrimitive("sphere");
        materials.push_back(std::make_unique<Material>());
        materials.back()->color.a = alpha;
        r->setSharedMaterial(materials.back().get());
    }
    MeshRenderer* part(int tree, int child) const {
        return trees[tree]->children()[static_cast<size_t>(child)]->getComponent<MeshRenderer>();
    }
};

} // namespace

TEST(ClearView, ATreeBetweenCameraAndMachineFadesAsAWholeAndComesBackWhenClear) {
    View v;
    v.w.seconds(1);
    EXPECT_FLOAT_EQ(v.clear->fade(0), 1);
    EXPECT_NEAR(v.part(0, 0)->drawnMaterial()->color.a, 0.25f, 1e-4f); // the trunk too
    EXPECT_NEAR(v.part(0, 1)->drawnMaterial()->color.a, 0.9f * 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(v.clear->fade(1), 0);
    EXPECT_FALSE(v.part(1, 1)->hasOwnMaterial()) << "a tree never in the way keeps the shared material";
    EXPECT_FLOAT_EQ(v.materials[1]->color.a, 0.9f) << "the shared material is untouched";

    // The machine drives off to the left: the camera comes round behind it, the view is clear.
    v.machine->setPosition({-12, 0, 0});
    v.w.frames();
    EXPECT_GT(v.clear->fade(0), 0.5f) << "it fades back, not at once";
    v.w.seconds(1);
    EXPECT_FLOAT_EQ(v.clear->fade(0), 0);
    EXPECT_NEAR(v.part(0, 1)->drawnMaterial()->color.a, 0.9f, 1e-4f);
    EXPECT_NEAR(v.part(0, 0)->drawnMaterial()->color.a, 1, 1e-4f);
}

TEST(FollowCamera, FollowTakesTheChosenTargetsOwnOffset) {
    TestWorld w;
    Node* a = w.node("Truck");
    Node* b = w.node("Crane");
    b->setPosition({20, 0, 0});
    auto* chase = w.node("Camera")->addComponent<FollowCamera>();
    chase->targets = {a, b};
    chase->offsets = {{0, 6, -10}, {-6, 8, -4}};
    chase->smoothing = 0;
    chase->target = a;
    w.frames();
    chase->Follow(1);
    w.frames();
    EXPECT_NEAR(flatDistance(chase->node().position(), {14, 0, -4}), 0, 1e-3f);
    EXPECT_NEAR(chase->node().position().y, 8, 1e-3f);
    chase->offsets.clear(); // without offsets Follow keeps the one it has
    chase->Follow(0);
    w.frames();
    EXPECT_NEAR(flatDistance(chase->node().position(), {-6, 0, -4}), 0, 1e-3f);
}

TEST(MachinePicker, WithAChaseCameraThePickedMachineIsFollowedFromItsOwnOffset) {
    TestWorld w;
    Node* jack = w.node("Jack");
    Node* crane = w.node("Crane");
    crane->setPosition({10, 0, 0});
    crane->setEulerAngles({0, 90, 0}); // facing +x: its offset turns with it
    Node* view = w.node("CraneView", crane);
    view->setLocalPosition({0, 30, 0});
    auto* chase = w.node("Camera")->addComponent<FollowCamera>();
    chase->offsets = {{0, 5, -8}, {-2, 6, -7}};
    chase->smoothing = 0;
    auto* picker = w.node("Picker")->addComponent<MachinePicker>();
    for (Node* n : {jack, crane}) {
        PickableMachine m;
        m.machine = n;
        m.view = view; // not used while the picker has a chase camera
        picker->machines.push_back(m);
    }
    picker->follow = chase;
    w.frames(); // the picker's start chooses machine 0
    EXPECT_NEAR(flatDistance(chase->node().position(), {0, 0, -8}), 0, 1e-3f);
    picker->Select(1);
    w.frames();
    EXPECT_NEAR(flatDistance(chase->node().position(), {3, 0, 2}), 0, 1e-3f);
    EXPECT_NEAR(chase->node().position().y, 6, 1e-3f);
}
