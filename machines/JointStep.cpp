/*
 * Turns axis values into commands of -1, 0 or +1 and steps joints within their limits. Each step
 * first tests the joint's current angle and then writes all its Euler angles; the boom variant
 * passes a refused command on to the arm.
 */
#include "machines/JointStep.hpp"

#include "engine/core/Input.hpp"
#include "engine/core/Node.hpp"
#include "engine/core/World.hpp"

namespace candy {

int axisCommand(float axisValue) {
    // The cast drops the fraction: 0.99 and -0.99 both give 0, so partial deflection moves
    // nothing.
    return static_cast<int>(axisValue);
}

int axisCommand(World& world, std::string_view axis) {
    return axisCommand(world.input().axis(axis));
}

float component(Vector3 v, JointAxis c) {
    switch (c) {
    case JointAxis::X:
        return v.x;
    case JointAxis::Y:
        return v.y;
    case JointAxis::Z:
        break;
    }
    return v.z;
}

bool jointMayTurn(float raw, int k, float lo, float hi, float& angle) {
    if (k != -1 && k != 1) return false;
    // Limits are compared on the signed angle, so an Euler reading of 350 counts as -10. With any
    // other command `angle` keeps its old value.
    angle = signedAngle(raw);
    return k == -1 ? angle > lo : angle < hi;
}

bool limitedJointStep(Node& joint, JointAxis c, float lo, float hi, Vector3 increment, int k, float& angle) {
    if (k != -1 && k != 1) return false;
    if (!jointMayTurn(component(joint.localEulerAngles(), c), k, lo, hi, angle)) return false;
    Vector3 e = joint.localEulerAngles();
    // With an upper limit of 30 and an increment of 2, a joint at 29 goes to 31 and then refuses
    // +1.
    joint.setLocalEulerAngles(k == -1 ? e - increment : e + increment);
    return true;
}

void boomStepWithFallOver(Node& boom, Node& arm, JointAxis c, float loBoom, float hiBoom, float loArm,
                          float hiArm, Vector3 increment, int k, float& angle) {
    // A command of 0 also counts as refused by the boom, but the arm refuses it too. After a
    // fall-over `angle` holds the arm's tested angle, not the boom's.
    if (!limitedJointStep(boom, c, loBoom, hiBoom, increment, k, angle))
        limitedJointStep(arm, c, loArm, hiArm, increment, k, angle);
}

std::string missingJoints(std::initializer_list<std::pair<const char*, bool>> joints) {
    std::string missing;
    for (auto& [name, set] : joints)
        if (!set) missing += std::string(missing.empty() ? "" : ", ") + name;
    // With arm and hand unset this reads "the joint nodes arm, hand are required".
    return missing.empty() ? "" : "the joint nodes " + missing + " are required";
}

} // namespace candy
