#include "story/leve5candyChecker.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "story/Candy.hpp"
#include "story/Level5Director.hpp"

namespace candy {

void leve5candyChecker::bind(ClassBuilder<leve5candyChecker>& c) {
    c.field("ld", &leve5candyChecker::ld);
}

void leve5candyChecker::onTriggerEnter(Collider& other) {
    auto* candy = other.node().getComponent<Candy>();
    if (!candy || !ld) return;
    if (candy->type == ld->expectedCandy) ld->paused = false;
}

} // namespace candy
