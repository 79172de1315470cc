/*
 * Checks each candy that enters the area against the open request and, for a wrong kind, sets an
 * animation trigger on the closest active actor.
 */
#include "story/WrongCandyShake.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "story/Candy.hpp"
#include "story/DirectorLevel1.hpp"
#include "story/NPCActionsManger.hpp"

#include <limits>

namespace candy {

void WrongCandyShake::bind(ClassBuilder<WrongCandyShake>& c) {
    c.field("ld", &WrongCandyShake::ld);
    c.field("trigger", &WrongCandyShake::trigger);
    c.field("shakes", &WrongCandyShake::shakes);
}

void WrongCandyShake::onTriggerEnter(Collider& other) {
    auto* candy = other.node().getComponent<Candy>();
    if (!candy || !ld || !ld->paused || candy->type == ld->expectedCandy) return;
    // The customer who asked stands nearest the counter.
    NPCActionsManger* nearest = nullptr;
    // Starting from the largest float lets the first active actor at an ordinary distance win; on
    // a tie the strict comparison keeps the earlier one.
    float best = std::numeric_limits<float>::max();
    for (const auto& actor : ld->GameActors) {
        if (!actor || !actor->node().activeInHierarchy()) continue;
        // Squares rank like the distances themselves: 3 and 4 units compare as 9 and 16.
        float d = (actor->node().position() - node().position()).sqrLength();
        if (d < best) {
            best = d;
            nearest = actor.get();
        }
    }
    if (!nearest) return;
    Animator* anim = nearest->anim ? nearest->anim.get() : nearest->getComponent<Animator>();
    if (!anim) return;
    anim->setTrigger(trigger);
    // Reached only once a trigger has been set, so a missing actor or animator is not counted.
    ++shakes;
}

} // namespace candy
