#include "machines/BobbingArrow.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"

#include <cmath>

namespace candy {

void BobbingArrow::bind(ClassBuilder<BobbingArrow>& c) {
    c.field("height", &BobbingArrow::height);
    c.field("speed", &BobbingArrow::speed);
}

void BobbingArrow::onStart() {
    rest_ = node().localPosition();
}

void BobbingArrow::onUpdate() {
    phase_ = std::fmod(phase_ + speed * world().clock().deltaTime, 6.2831853f);
    node().setLocalPosition(rest_ + Vector3::up() * (height * std::sin(phase_)));
}

} // namespace candy
