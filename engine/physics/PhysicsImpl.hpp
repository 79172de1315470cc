#pragma once
// Private to engine/physics: the Bullet side of the physics world. Only .cpp files of this
// folder include it; public headers hold opaque pointers to the proxies declared here.

#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/physics/Collider.hpp"

#include <btBulletDynamicsCommon.h>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace candy {

class World;
class Node;
class Mesh;
class Rigidbody;
class WheeledVehicle;
struct BodyProxy;
struct RaycastHit;
struct Ray;
enum class TriggerHits;
using HitFilter = bool (*)(const Collider&);

// Centre of a volume in its node's space (meshes: the node's origin).
Vector3 volumeCenter(const Collider& c);

inline btVector3 toBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion toBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vector3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion fromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform toBt(Vector3 p, Quaternion q) {
    return btTransform(toBt(q), toBt(p));
}

// Broadphase groups: bodies (dynamic and kinematic, with their triggers) meet everything;
// static volumes meet only bodies. Bullet's ray callbacks use the body group, so rays reach both.
constexpr int kBodyGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;

// What a volume's Bullet shape was built from; a change means a rebuild.
struct ShapeKey {
    ColliderKind kind = ColliderKind::Box;
    Vector3 dims;  // box half extents; sphere (r); capsule (r, cylinder length, axis)
    Vector3 scale; // meshes: the node scale baked into the vertices
    const Mesh* mesh = nullptr;
    std::uint32_t meshVersion = 0;
    bool hull = false; // meshes: collide as the convex hull
    bool operator==(const ShapeKey&) const = default;
};

// Bullet user index of a collision object: which proxy its user pointer is.
enum ProxyKind { kColliderObject = 1, kBodyObject = 2 };

// A box, sphere or capsule volume's own settings, as the simulation last took them.
struct VolumeInputs {
    Vector3 center, size;
    float radius = 0, height = 0;
    int direction = 0;
    bool trigger = false;
    const BodyProxy* owner = nullptr;
    std::uint64_t version = 0, ownerVersion = 0;
    bool operator==(const VolumeInputs&) const = default;
};

struct ColliderProxy {
    Collider* collider = nullptr;
    std::uint64_t order = 0;
    BodyProxy* owner = nullptr;
    bool trigger = false;
    bool hasShape = false;
    ShapeKey key;
    std::unique_ptr<btCollisionShape> shape;
    // Meshes: vertices scaled to the node, for the triangle shape and for ray hits.
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    std::vector<Vector2> uv;
    std::unique_ptr<btTriangleIndexVertexArray> triangleArray;
    // Own collision object: static volumes, and triggers that ride on a body.
    std::unique_ptr<btRigidBody> object;
    bool attached = false; // placed in the simulation (as static, solid of a body or rider)
    int child = -1;        // index in the owner's compound (solid volumes of a body)
    // Pose of the volume's centre: world (static) or relative to the owner's node.
    Vector3 position;
    Quaternion rotation;
    bool posed = false;
    // What the pose was worked out from; the same again means the same pose.
    const BodyProxy* posedOwner = nullptr;
    std::uint64_t posedVersion = 0, posedOwnerVersion = 0;
    Vector3 posedCenter;
    // What the last full look at the volume saw (its own settings, its node's and its owner's
    // transform versions): the same again with the volume in place means nothing to do.
    VolumeInputs seen;
    bool seenValid = false;
    // The body found above the volume's node, and the tree and body set it was found in.
    BodyProxy* foundOwner = nullptr;
    std::uint64_t foundInTree = ~std::uint64_t(0), foundAmongBodies = ~std::uint64_t(0);
};

struct BodyProxy {
    Rigidbody* rb = nullptr;
    Node* node = nullptr;
    std::uint64_t order = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderProxy*> solids; // compound children, by order
    // One solid volume centred on the body's own node: the body uses its shape directly
    // (a compound costs far more in every contact).
    bool direct = false;
    std::vector<ColliderProxy*> riders; // triggers riding on the body
    bool compoundDirty = true;
    bool inWorld = false;
    bool kinematic = false;
    // The settings last applied, to notice changes of the component's fields.
    float mass = -1, drag = -1, angularDrag = -1;
    bool useGravity = true, freezeRotation = false;
    // The node pose as it read after the last write-back; anything else means code moved it.
    Vector3 written;
    Quaternion writtenRotation;
    std::uint64_t writtenVersion = 0; // the node's transform version at that moment
    bool hasWritten = false;
    // The velocities it had as it fell asleep, given back when it is woken: Bullet empties them,
    // and a chassis standing on its springs carries the springs' push from step to step.
    btVector3 restLinear{0, 0, 0}, restAngular{0, 0, 0};
};

struct VehicleProxy {
    WheeledVehicle* vehicle = nullptr;
    BodyProxy* chassis = nullptr;
    std::unique_ptr<btVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> sim;
    std::vector<Quaternion> wheelBase; // each wheel node's rotation relative to the chassis
    // The controls of the step before: a change wakes a sleeping chassis.
    float lastBrake = -1, lastSteer = 0;
    bool driven = false; // the controls asked for something in this step
    // Bullet's velocities never settle on the springs, so a chassis is put to sleep here, by how
    // little it moved from step to step while nobody drove it.
    btTransform lastPose;
    bool posed = false;
    float stillSeconds = 0;
};

struct PairState {
    std::uint64_t a = 0, b = 0; // volume orders, a < b
    ColliderProxy* pa = nullptr;
    ColliderProxy* pb = nullptr;
    bool operator<(const PairState& o) const { return a != o.a ? a < o.a : b < o.b; }
};

struct Contact {
    PairState pair;
    bool trigger = false;
    float distance = 0;
    Vector3 point;
    Vector3 normal; // towards pair.pa's side
};

struct ContactEvent {
    enum class Type { TriggerExit, TriggerEnter, TriggerStay, CollisionEnter };
    Type type;
    PairState key;
    Ref<Collider> a, b;
    Vector3 point, normal; // normal towards a
    Vector3 aVelocity, bVelocity;
};

struct PhysicsImpl {
    explicit PhysicsImpl(World& w);
    ~PhysicsImpl();

    World& world;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    btSphereShape placeholder{0.01f}; // stands in for a body without solid volumes

    std::vector<std::unique_ptr<ColliderProxy>> colliders; // by order
    std::vector<std::unique_ptr<BodyProxy>> bodies;        // by order
    std::unordered_map<const Node*, BodyProxy*> bodyByNode;
    std::vector<std::unique_ptr<VehicleProxy>> vehicles;
    std::uint64_t nextOrder = 0;
    std::uint64_t nextBodyOrder = 0;
    std::uint64_t bodiesVersion = 0; // goes up when a body joins or leaves

    std::vector<PairState> triggerPairs;   // touching after the last step, sorted
    std::vector<PairState> collisionPairs; // touching after the last step, sorted
    std::vector<Contact> contacts;         // touching after the last step, one per pair
    // Scratch of dispatchEvents, kept so that steady steps allocate nothing.
    std::vector<PairState> nowTriggers, nowCollisions;
    bool silent = false;     // a scene is being unloaded
    bool dirty = true;       // structure changed since the last sync
    bool aabbsStale = false; // bodies moved in a step; their bounds are the old ones
    std::int64_t syncedFrame = -1;
    // Still steps: a step before which nothing changed, after another such step, with no awake
    // dynamic body or vehicle and no solid contact of an awake volume, would leave everything
    // exactly as it is. It runs only the
    // broadphase (so that Bullet's pair bookkeeping goes on as in a full step) and keeps the
    // contacts of the step before, which a full step would find again bit for bit.
    bool changed = true; // a sync changed the simulation since the last step
    int stillSteps = 0;  // steps in a row before which nothing changed
    float lastStepDt = 0;
    bool skipStillSteps = true;
    std::uint64_t skippedSteps = 0;
    std::vector<std::pair<int, BodyProxy*>> writeOrder; // scratch of writeBack

    // --- Sleep (BodySleep.cpp) ---
    // Dynamic bodies that stay slower than these for kSleepSeconds fall asleep (with everything
    // touching them): Bullet leaves them out of the step until something wakes them.
    static constexpr float kSleepLinear = 0.02f;  // metres per second
    static constexpr float kSleepAngular = 0.02f; // radians per second
    static constexpr float kSleepSeconds = 2.0f;
    bool bodiesSleep = true;
    void settleSleep(btRigidBody& body);
    static bool asleep(const btCollisionObject& o);
    static void wake(BodyProxy& b);
    // Wakes the bodies whose bounds meet these (something solid appeared, moved or went there).
    void wakeAround(const btVector3& min, const btVector3& max);
    void wakeAround(const btCollisionObject& o);
    void wakeAll();

    // --- Registration (PhysicsWorld.cpp) ---
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);

    // --- Scene to simulation (PhysicsSync.cpp) ---
    void sync();
    void syncIfStale();
    void syncVolume(ColliderProxy& p);
    void syncVolumeFully(ColliderProxy& p, BodyProxy* owner);
    void syncBodyPose(BodyProxy& b);
    BodyProxy* ownerOf(const Node& node) const;
    // ownerOf the volume's node, looked up again only after the tree or the bodies changed.
    BodyProxy* ownerOf(ColliderProxy& p) const;
    void detach(ColliderProxy& p);
    void attach(ColliderProxy& p, BodyProxy* owner);
    void applyBodySettings(BodyProxy& b);
    void rebuildCompound(BodyProxy& b);
    void takeOutOfWorld(BodyProxy& b);
    btTransform volumeTransform(const ColliderProxy& p) const;
    void applyForces();
    void writeBack();
    // Counts the step and tells whether it is still (see `changed`).
    bool stillStep(float dt);

    // --- Shapes (ColliderShapes.cpp) ---
    // `convex`: meshes collide as their hull (on bodies, and as triggers).
    ShapeKey shapeKeyOf(const Collider& c, bool convex) const;
    void buildShape(ColliderProxy& p, const ShapeKey& key);

    // --- Events (ContactEvents.cpp) ---
    void freshTriggerContacts();
    void gatherContacts();
    void dispatchEvents();
    struct EventLists {
        std::vector<ContactEvent> exits, triggers, collisions;
    };
    std::unique_ptr<EventLists> eventLists; // scratch of dispatchEvents
    // Drops the pairs of a volume that leaves; the trigger pairs it was in go to `left`.
    void forgetPairs(const ColliderProxy& p, std::vector<PairState>& left);
    void deliverExit(Collider& to, Collider& other);
    ColliderProxy* volumeOf(const btCollisionObject* o, int childIndex) const;

    // --- Queries (Raycast.cpp) ---
    bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance, TriggerHits triggers, HitFilter filter);
    // Pointer-only volumes stay out of the simulation; ray casts shape them when they look.
    void shapePointerOnly(ColliderProxy& p);

    // --- Vehicles (VehicleSim.cpp) ---
    void addVehicle(WheeledVehicle& v);
    void removeVehicle(WheeledVehicle& v);
    void dropVehiclesOf(BodyProxy& b);
    void updateVehicleControls();
    void updateWheelNodes();
    // After a step: a chassis that stood still long enough, undriven, sleeps.
    void settleVehicles(float dt);
};

} // namespace candy
