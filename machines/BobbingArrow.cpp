#include "machines/BobbingArrow.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"

#include <cmath>

namespace candy {

void BobbingArrow::bind(ClassBuilder<BobbingArrow>& c) {
    c.field("height", &BobbingArrow::height);
    c.field("speed", &BobbingArrow::speed);
}

void BobbingArrow::onUpdate() {
    // The rest is taken on the first frame it moves, so a pointer shown later bobs where it was put.
    if (!started_) {
        rest_ = node().localPosition();
        started_ = true;
    }
    phase_ = std::fmod(phase_ + speed * world().clock().deltaTime, 6.2831853f);
    node().setLocalPosition(rest_ + Vector3::up() * (height * std::sin(phase_)));
}

} // namespace candy
