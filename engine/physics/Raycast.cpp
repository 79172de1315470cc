// Ray casts: Bullet's broadphase finds the objects whose bounds the ray crosses; each volume
// is then hit exactly, in its own space, so that distances, normals and texture coordinates
// do not depend on how long the ray is.

#include "engine/core/World.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsImpl.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

#include <cmath>

namespace candy {

namespace {

// "Without limit" still needs an end point for the broadphase; levels are far smaller.
constexpr float kFarthest = 1e6f;

// One candidate hit, filled in by the shape tests below. Only the mesh test writes triangle and
// uv, so triangle stays -1 for the other shapes.
struct LocalHit {
    float t = 0;
    Vector3 normal; // in the volume's space
    int triangle = -1;
    Vector2 uv;
};

// Slab test: each axis gives the stretch of the ray between two opposite faces, and the box is hit
// where all three stretches overlap. h holds half extents. With h = (1, 1, 1), o = (0, 0, -5) and
// d = (0, 0, 1), x and y set no limit, z gives 4 to 6, and the hit is t = 4 with normal (0, 0,
// -1).
bool hitBox(Vector3 o, Vector3 d, Vector3 h, LocalHit& out) {
    const float oa[3] = {o.x, o.y, o.z}, da[3] = {d.x, d.y, d.z}, ha[3] = {h.x, h.y, h.z};
    float enter = -INFINITY, leave = INFINITY;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces: the division below would give infinities or NaN. The ray
        // either lies between the faces for its whole length or misses the box.
        if (std::abs(da[i]) < 1e-12f) {
            if (std::abs(oa[i]) > ha[i]) return false;
            continue;
        }
        float t1 = (-ha[i] - oa[i]) / da[i], t2 = (ha[i] - oa[i]) / da[i];
        float s = -1; // entering through the face on the negative side
        // A negative direction component meets the positive face first. With half extent 1, o = 5
        // and d = -1, t1 = 6 and t2 = 4 are swapped, and the normal points to the positive side.
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        if (t1 > enter) {
            enter = t1;
            axis = i;
            sign = s;
        }
        leave = std::min(leave, t2);
        // The ray has left one pair of faces before entering another, so it passes beside the box.
        if (enter > leave) return false;
    }
    if (axis < 0 || enter < 0) return false; // behind, or the origin is inside
    out.t = enter;
    out.normal = {axis == 0 ? sign : 0, axis == 1 ? sign : 0, axis == 2 ? sign : 0};
    return true;
}

// Solves the quadratic for the nearer root. d must have unit length, which makes the leading
// coefficient 1 and drops it from the formula. From 5 units in front of the centre with r = 1: b =
// -5, k = 24, disc = 1, so t = 4.
bool hitSphere(Vector3 o, Vector3 d, Vector3 c, float r, LocalHit& out) {
    Vector3 oc = o - c;
    float b = dot(oc, d), k = dot(oc, oc) - r * r;
    if (k <= 0) return false; // inside
    float disc = b * b - k;
    if (disc < 0) return false;
    float t = -b - std::sqrt(disc);
    // The origin is known to be outside, so a negative nearer root means that the whole sphere
    // lies behind it.
    if (t < 0) return false;
    out.t = t;
    out.normal = (oc + d * t) / r;
    return true;
}

// A capsule is a cylinder with a sphere at each end; a ray from outside enters it where it
// first enters one of the three.
bool hitCapsule(Vector3 o, Vector3 d, float r, float length, int axis, LocalHit& out) {
    const Vector3 e{axis == 0 ? 1.0f : 0, axis == 1 ? 1.0f : 0, axis == 2 ? 1.0f : 0};
    // length covers the cylinder only; the end spheres add r beyond it on either side.
    const float half = length * 0.5f;
    // The point of the core segment nearest to the origin. Being within r of it is the same as
    // being inside the capsule, caps included.
    const float along = clampf(dot(o, e), -half, half);
    if ((o - e * along).sqrLength() <= r * r) return false; // inside
    bool found = false;
    LocalHit best;
    best.t = INFINITY;
    // Without their parts along the axis, the ray and the cylinder become a line and a circle in a
    // plane. dp is no longer of unit length, so its square a has to stay in the quadratic.
    Vector3 op = o - e * dot(o, e), dp = d - e * dot(d, e);
    float a = dot(dp, dp);
    // A ray along the axis never crosses the cylinder's side; only the end spheres can be hit.
    if (a > 1e-12f) {
        float b = dot(op, dp), k = dot(op, op) - r * r;
        float disc = b * b - a * k;
        if (disc >= 0) {
            float t = (-b - std::sqrt(disc)) / a;
            float y = dot(o + d * t, e);
            // The quadratic describes an endless cylinder, so a hit beyond either end is dropped
            // here and left to the spheres.
            if (t >= 0 && std::abs(y) <= half) {
                best.t = t;
                best.normal = (o + d * t - e * y) / r;
                found = true;
            }
        }
    }
    // A sphere's surface inside the cylinder cannot win by mistake: a ray from outside has crossed
    // the capsule's outer surface before it gets there, and the smallest t is kept.
    for (float end : {-half, half}) {
        LocalHit h;
        if (hitSphere(o, d, e * end, r, h) && h.t < best.t) {
            best = h;
            found = true;
        }
    }
    if (found) out = best;
    return found;
}

// Front faces only (see Mesh.hpp for the winding), Moeller-Trumbore in double precision.
bool hitMesh(Vector3 o, Vector3 d, const ColliderProxy& p, LocalHit& out) {
    bool found = false;
    double bestT = INFINITY;
    const auto& v = p.vertices;
    const auto& tri = p.triangles;
    // Texture coordinates are used only when there is exactly one per vertex; otherwise the hit
    // reports the default uv.
    const bool hasUv = p.uv.size() == v.size();
    for (size_t i = 0; i + 2 < tri.size(); i += 3) {
        const Vector3 a = v[static_cast<size_t>(tri[i])], b = v[static_cast<size_t>(tri[i + 1])],
                      c = v[static_cast<size_t>(tri[i + 2])];
        const double e1[3] = {double(b.x) - a.x, double(b.y) - a.y, double(b.z) - a.z};
        const double e2[3] = {double(c.x) - a.x, double(c.y) - a.y, double(c.z) - a.z};
        const double dd[3] = {d.x, d.y, d.z};
        auto crossd = [](const double* x, const double* y, double* r) {
            r[0] = x[1] * y[2] - x[2] * y[1];
            r[1] = x[2] * y[0] - x[0] * y[2];
            r[2] = x[0] * y[1] - x[1] * y[0];
        };
        auto dotd = [](const double* x, const double* y) { return x[0] * y[0] + x[1] * y[1] + x[2] * y[2]; };
        double pv[3];
        crossd(dd, e2, pv);
        // Equals minus d dotted with e1 x e2, so it is positive when the ray runs against the
        // triangle's normal. For e1 = (1, 0, 0), e2 = (0, 1, 0) and d = (0, 0, -1) it is 1.
        const double det = dotd(e1, pv);
        if (det < 1e-12) continue; // back face, or edge on
        const double tv[3] = {double(o.x) - a.x, double(o.y) - a.y, double(o.z) - a.z};
        const double u = dotd(tv, pv) / det;
        if (u < 0 || u > 1) continue;
        double qv[3];
        crossd(tv, e1, qv);
        const double w = dotd(dd, qv) / det;
        if (w < 0 || u + w > 1) continue;
        const double t = dotd(e2, qv) / det;
        // Triangles come in no order of depth, so all are tried. On equal t the one earlier in the
        // list stays.
        if (t < 0 || t >= bestT) continue;
        bestT = t;
        found = true;
        out.t = static_cast<float>(t);
        out.triangle = static_cast<int>(i / 3);
        double n[3];
        crossd(e1, e2, n);
        // Cannot be zero: a triangle without area has det = 0 and was skipped above.
        const double len = std::sqrt(dotd(n, n));
        out.normal = {float(n[0] / len), float(n[1] / len), float(n[2] / len)};
        if (hasUv) {
            const Vector2 ua = p.uv[static_cast<size_t>(tri[i])], ub = p.uv[static_cast<size_t>(tri[i + 1])],
                          uc = p.uv[static_cast<size_t>(tri[i + 2])];
            // u and w are the weights of corners b and c, and the rest belongs to a. With u = w =
            // 0.25, a counts for half.
            const double s = 1 - u - w;
            out.uv = {float(ua.x * s + ub.x * u + uc.x * w), float(ua.y * s + ub.y * u + uc.y * w)};
        } else {
            out.uv = {};
        }
    }
    return found;
}

// Unpacks the shape key: dims is the half extents of a box, the radius in x for a sphere, and
// radius, length and axis index (0 to 2, stored as a float) for a capsule. The ray must already be
// in the volume's space.
bool hitVolume(const ColliderProxy& p, Vector3 o, Vector3 d, LocalHit& out) {
    const ShapeKey& k = p.key;
    switch (k.kind) {
    case ColliderKind::Box:
        return hitBox(o, d, k.dims, out);
    case ColliderKind::Sphere:
        return hitSphere(o, d, {}, k.dims.x, out);
    case ColliderKind::Capsule:
        return hitCapsule(o, d, k.dims.x, k.dims.y, static_cast<int>(k.dims.z), out);
    case ColliderKind::Mesh:
        return hitMesh(o, d, p, out);
    }
    return false;
}

// Carries one cast: the broadphase calls process for the objects it finds, and each volume tested
// replaces best when it is nearer. best points into the physics world's own proxies, so it is
// meant for use right after the cast.
struct RayQuery : btBroadphaseRayCallback {
    const PhysicsImpl& physics;
    Vector3 origin, direction;
    float reach;
    TriggerHits triggers;
    HitFilter filter;
    const ColliderProxy* best = nullptr;
    LocalHit bestHit;
    Quaternion bestRotation;

    RayQuery(const PhysicsImpl& s, Vector3 o, Vector3 d, float r, TriggerHits t, HitFilter f)
        : physics(s), origin(o), direction(d), reach(r), triggers(t), filter(f) {
        const float da[3] = {d.x, d.y, d.z};
        for (int i = 0; i < 3; ++i) {
            // Bullet tests bounds by multiplying with the inverse direction; a large finite number
            // stands for the infinity that a zero component would give.
            m_rayDirectionInverse[i] = da[i] == 0 ? BT_LARGE_FLOAT : 1.0f / da[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1u : 0u;
        }
        m_lambda_max = r;
    }

    // A volume with an object of its own is tested directly. A body is one object for several
    // solids, so each is tested by itself and the hit names the exact volume. Objects of other
    // kinds are passed over.
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == kColliderObject) {
            test(*static_cast<const ColliderProxy*>(o->getUserPointer()));
        } else if (o->getUserIndex() == kBodyObject) {
            for (const ColliderProxy* p : static_cast<const BodyProxy*>(o->getUserPointer())->solids)
                test(*p);
        }
        return true;
    }

    void test(const ColliderProxy& p) {
        if (!p.hasShape || (p.trigger && triggers == TriggerHits::Ignore)) return;
        const btTransform t = physics.volumeTransform(p);
        test(p, fromBt(t.getOrigin()), fromBt(t.getRotation()));
    }

    // A pointer-only volume, posed where its node is now; it counts as a trigger here.
    void testPointerOnly(const ColliderProxy& p) {
        if (!p.hasShape || triggers == TriggerHits::Ignore) return;
        const Node& n = p.collider->node();
        test(p, n.transformPoint(volumeCenter(*p.collider)), n.rotation());
    }

    // Moves the ray into the volume's space instead of the volume into the world. Only a shift and
    // a rotation are applied, so direction keeps its unit length and h.t is a world distance that
    // can be compared between volumes.
    void test(const ColliderProxy& p, Vector3 pos, Quaternion rot) {
        const Quaternion inv = rot.inverse();
        LocalHit h;
        if (!hitVolume(p, inv * (origin - pos), inv * direction, h) || h.t > reach) return;
        // On equal distance the lower order wins, so the result does not depend on the sequence in
        // which the volumes were visited.
        const bool nearer = !best || h.t < bestHit.t || (h.t == bestHit.t && p.order < best->order);
        // The filter is asked last, and only about a volume that would become the best. One that
        // it refuses does not hide what lies behind it.
        if (!nearer || (filter && !filter(*p.collider))) return;
        best = &p;
        bestHit = h;
        bestRotation = rot;
    }
};

} // namespace

// Finds the nearest accepted volume along the ray. On a miss it returns false and leaves hit as it
// was.
bool PhysicsImpl::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, TriggerHits triggers,
                          HitFilter filter) {
    const float len = ray.direction.length();
    // Written as negated comparisons so that NaN is refused as well as zero and negative values.
    if (!(len > 0) || !(maxDistance > 0)) return false;
    // With unit length, distances are in world units however long the caller's direction is: (0,
    // 0, 2) and (0, 0, 1) give the same hit.
    const Vector3 dir = ray.direction / len;
    const float reach = std::min(maxDistance, kFarthest);
    // Bounds are refreshed only once after they went stale, so further casts do not pay for it
    // again.
    if (aabbsStale) {
        dynamics.updateAabbs();
        aabbsStale = false;
    }
    RayQuery q(*this, ray.origin, dir, reach, triggers, filter);
    broadphase.rayTest(toBt(ray.origin), toBt(ray.origin + dir * reach), q);
    // Pointer-only volumes are tested one by one, without the broadphase, and compete for the same
    // best hit. Their shape is brought up to date first, because the test reads it.
    for (auto& p : colliders) {
        if (!p->collider->pointerOnly) continue;
        shapePointerOnly(*p);
        q.testPointerOnly(*p);
    }
    if (!q.best) return false;
    const ColliderProxy& p = *q.best;
    hit = RaycastHit{};
    hit.collider = p.collider;
    hit.node = &p.collider->node();
    // For a pointer-only volume the body is looked up from its node at the time of the hit; the
    // others have it recorded in owner.
    const BodyProxy* body = p.collider->pointerOnly ? ownerOf(p.collider->node()) : p.owner;
    hit.rigidbody = body ? body->rb : nullptr;
    hit.kind = p.key.kind;
    hit.distance = q.bestHit.t;
    hit.point = ray.origin + dir * q.bestHit.t;
    hit.normal = (q.bestRotation * q.bestHit.normal).normalized();
    hit.textureCoord = q.bestHit.uv;
    hit.triangleIndex = q.bestHit.triangle;
    return true;
}

// Rebuilds the shape only when there is none yet or the key made from the collider's present state
// differs from the built one.
void PhysicsImpl::shapePointerOnly(ColliderProxy& p) {
    const ShapeKey key = shapeKeyOf(*p.collider, true);
    if (!p.hasShape || !(key == p.key)) buildShape(p, key);
}

bool Physics::raycast(World& world, const Ray& ray, RaycastHit& hit, float maxDistance, TriggerHits triggers,
                      HitFilter filter) {
    PhysicsWorld* physics = world.findService<PhysicsWorld>();
    return physics && physics->raycast(ray, hit, maxDistance, triggers, filter);
}

} // namespace candy
