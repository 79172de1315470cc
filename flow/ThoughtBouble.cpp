#include "flow/ThoughtBouble.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace candy {

void ThoughtBouble::bind(ClassBuilder<ThoughtBouble>& c) {
    c.field("RefernceOfOBJTEX", &ThoughtBouble::RefernceOfOBJTEX);
    c.field("RefernceOfIMAGE", &ThoughtBouble::RefernceOfIMAGE);
    c.field("anim", &ThoughtBouble::anim);
    c.field("picture", &ThoughtBouble::picture);
    c.op("Say", &ThoughtBouble::Say, {"toSay"});
    c.op("ShowPicture", &ThoughtBouble::ShowPicture, {"sprite"});
    c.op("stopSaying", &ThoughtBouble::stopSaying);
}

void ThoughtBouble::onStart() {
    anim = getComponent<Animator>();
    if (!anim) {
        Node* character = node().parent();
        logError("Hmm this --> " + (character ? character->name() : std::string()) + " the problem");
    }
}

Animator* ThoughtBouble::animator() {
    // A director may speak through the bubble in the same frame, before the bubble's own start.
    if (!anim) anim = getComponent<Animator>();
    return anim.get();
}

void ThoughtBouble::Say(const std::string& toSay) {
    if (Animator* a = animator()) a->setTrigger("show");
    if (RefernceOfOBJTEX) RefernceOfOBJTEX->text = toSay;
    if (picture) picture->node().setActive(false);
}

void ThoughtBouble::ShowPicture(Ref<Sprite> sprite) {
    if (!picture || !sprite) return;
    picture->sprite = sprite;
    picture->node().setActive(true);
}

void ThoughtBouble::stopSaying() {
    if (Animator* a = animator()) a->setTrigger("hide");
}

} // namespace candy
