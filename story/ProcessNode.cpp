/*
 * Reports a press to the director and answers it with a short swell, up to 1.08 of the resting
 * scale and back, 0.08 s each way.
 */
#include "story/ProcessNode.hpp"

#include "engine/anim/Tween.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "story/LD8.hpp"

namespace candy {

namespace {
constexpr float kSquash = 1.08f;
constexpr float kSquashSeconds = 0.08f;
} // namespace

void ProcessNode::bind(ClassBuilder<ProcessNode>& c) {
    c.field("thisFunc", &ProcessNode::thisFunc);
    c.field("ld", &ProcessNode::ld);
}

void ProcessNode::onStart() {
    restScale_ = node().localScale();
}

void ProcessNode::onMouseDown() {
    logLine("Pressed a Operation Product");
    // Both targets come from the stored resting scale, so quick repeated presses do not add up.
    Tween::scaleTo(node(), restScale_ * kSquash, kSquashSeconds)
        .onComplete([this] { Tween::scaleTo(node(), restScale_, kSquashSeconds).linkTo(*this); })
        .linkTo(*this);
    if (LD8* d = ld.get()) d->CheckInput(thisFunc);
}

} // namespace candy
