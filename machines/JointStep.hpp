#pragma once
// The rule by which every machine joint turns: the limited joint step.
//
// A named axis gives a command by truncation toward zero, so only a full deflection (exactly -1
// or +1) moves a joint. On -1 the joint turns back by its increment while its tested angle,
// read before the step as a signed angle, is above the lower limit; on +1 forward while below the
// upper limit. The whole increment vector is applied, once per physics step, with no frame-rate
// factor; a joint can therefore end one increment past a limit, and from there only move back.

#include "engine/core/Math.hpp"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace candy {

class Node;
class World;

enum class JointAxis { X, Y, Z };

// -1, 0 or +1: the axis value truncated toward zero.
int axisCommand(float axisValue);
int axisCommand(World& world, std::string_view axis);

// Whether a joint whose tested value is `raw` may take command `k` (-1 tests raw > lo, +1 tests
// raw < hi, both on the signed angle); `angle` keeps the signed angle the test read.
bool jointMayTurn(float raw, int k, float lo, float hi, float& angle);

// The limited joint step of `joint` on its local Euler component `c`; true when it moved.
bool limitedJointStep(Node& joint, JointAxis c, float lo, float hi, Vector3 increment, int k, float& angle);

// The boom of an excavator: at its limit the command falls over to the arm, which takes the
// same increment within its own limits (both tested on component `c`).
void boomStepWithFallOver(Node& boom, Node& arm, JointAxis c, float loBoom, float hiBoom, float loArm,
                          float hiArm, Vector3 increment, int k, float& angle);

float component(Vector3 v, JointAxis c);

// For a class's load check: "" when every joint node named is set, else which are missing.
std::string missingJoints(std::initializer_list<std::pair<const char*, bool>> joints);

} // namespace candy
