/*
 * Tests a dropped node for a Draggable, then the picture's name and the zone's animation state,
 * before it advances the queue and the animation. A picture that fails the last two tests only
 * leaves a log line.
 */
#include "minigames/DropZone.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "flow/ImageManagment.hpp"
#include "minigames/Draggable.hpp"

namespace candy {

void DropZone::bind(ClassBuilder<DropZone>& c) {
    c.field("im", &DropZone::im);
    c.field("anim", &DropZone::anim);
}

void DropZone::onDrop(PointerEvent& ev) {
    if (!ev.dragged) return;
    auto* picture = ev.dragged->getComponent<Draggable>();
    if (!picture) return;
    // Ready once the zone's animation has played through and is not blending into another.
    bool ready = anim && anim->currentStateInfo(0).normalizedTime > 1.0f && !anim->isInTransition(0);
    if (picture->Sprite && picture->Sprite->name() == "Obj1" && ready) {
        if (im) im->UpdateImages();
        logLine("Wow You got me this time");
        // anim needs no test here, because ready is true only when it is set.
        anim->setTrigger("next");
        return;
    }
    logLine("Wrong Move");
}

} // namespace candy
