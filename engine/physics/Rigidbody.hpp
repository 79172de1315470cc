#pragma once
// A rigid body on a node: the node's volumes, and those on its children that no nearer rigid
// body claims, move as one body.
//
// Dynamic bodies are simulated and write their pose back to their node after each physics
// step; moving the node yourself teleports the body (it keeps its velocity). Kinematic bodies
// follow their node before each step and push dynamic bodies out of the way. Bodies at rest
// sleep (isSleeping).
//
// Destroying the component (or disabling it) takes the body out of the simulation: the node
// keeps its pose and from then on follows its parent like any node.

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

namespace candy {

template <class T> class ClassBuilder;
struct BodyProxy;

enum class ForceMode {
    Force,          // newtons, acting through the mass over the next physics step
    Impulse,        // newton seconds, at once through the mass
    Acceleration,   // like Force, ignoring the mass
    VelocityChange, // like Impulse, ignoring the mass
};

class Rigidbody : public Behaviour {
  public:
    float mass = 1;
    float drag = 0;            // slows the motion: v /= 1 + drag x step, per step
    float angularDrag = 0.05f; // the same for turning
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;

    ~Rigidbody() override;
    static void bind(ClassBuilder<Rigidbody>& c);

    // Forces and impulses gather until the next physics step; kinematic bodies ignore them.
    void addForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void addTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    Vector3 velocity() const;
    void setVelocity(Vector3 v);
    Vector3 angularVelocity() const; // radians per second, world axes
    void setAngularVelocity(Vector3 w);

    // A dynamic body that has stayed still for two seconds (slower than 2 cm and 0.02 radians
    // a second) sleeps, with all it touches, until something wakes it: another body or a moving
    // kinematic one reaching it, a solid volume appearing, moving or going where it lies, code
    // moving its node, a force, an impulse, a new velocity, a change of its settings, or for a
    // vehicle's chassis its controls. Sleeping, it costs the step next to nothing.
    bool isSleeping() const;

    void onEnable() override;
    void onDisable() override;

  private:
    friend class PhysicsWorld;
    friend struct PhysicsImpl;
    BodyProxy* proxy_ = nullptr;
    // Kept here while the body is not in the simulation (before its first step).
    Vector3 velocity_, angularVelocity_;
    Vector3 force_, torque_, impulse_, angularImpulse_;
};

} // namespace candy
