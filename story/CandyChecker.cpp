/*
 * Passes the type of a candy whose collider enters this node's trigger to the director, and
 * ignores colliders on nodes without a Candy component.
 */
#include "story/CandyChecker.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "story/Candy.hpp"
#include "story/DirectorLevel1.hpp"

namespace candy {

void CandyChecker::bind(ClassBuilder<CandyChecker>& c) {
    c.field("ld", &CandyChecker::ld);
}

void CandyChecker::onTriggerEnter(Collider& other) {
    auto* candy = other.node().getComponent<Candy>();
    if (!candy) return;
    if (ld) ld->GiveCandy(candy->type);
}

} // namespace candy
