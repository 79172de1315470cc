/*
 * Compares a candy entering the opening with the kind the director expects, and answers through
 * the director's paused flag or the refusal animator.
 */
#include "story/leve5candyChecker.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "story/Candy.hpp"
#include "story/Level5Director.hpp"

namespace candy {

void leve5candyChecker::bind(ClassBuilder<leve5candyChecker>& c) {
    c.field("ld", &leve5candyChecker::ld);
    c.field("refuse", &leve5candyChecker::refuse);
}

void leve5candyChecker::onTriggerEnter(Collider& other) {
    auto* candy = other.node().getComponent<Candy>();
    if (!candy || !ld) return;
    // A match needs no open request: clearing a flag that is already clear changes nothing.
    if (candy->type == ld->expectedCandy)
        ld->paused = false;
    else if (ld->paused && refuse)
        refuse->setTrigger("refuse");
}

} // namespace candy
