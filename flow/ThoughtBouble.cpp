/*
 * Runs a speech bubble: Say triggers the animator, writes the text and speaks it, and stopSaying
 * or onDisable closes it again. The open line is kept only in the text component, which SayAgain
 * reads back. One speech handle is shared by all of these, and speak stops the old speech before
 * it starts another. Apart from that, onLateUpdate slides the bubble into view each frame,
 * measured from home_ and not from where it last slid to.
 */
#include "flow/ThoughtBouble.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectLayout.hpp"
#include "engine/ui/Text.hpp"

#include <algorithm>
#include <functional>

namespace candy {

void ThoughtBouble::bind(ClassBuilder<ThoughtBouble>& c) {
    c.field("RefernceOfOBJTEX", &ThoughtBouble::RefernceOfOBJTEX);
    c.field("RefernceOfIMAGE", &ThoughtBouble::RefernceOfIMAGE);
    c.field("anim", &ThoughtBouble::anim);
    c.field("picture", &ThoughtBouble::picture);
    c.field("voicePitch", &ThoughtBouble::voicePitch);
    c.field("voiceSpeed", &ThoughtBouble::voiceSpeed);
    c.field("keepOnScreen", &ThoughtBouble::keepOnScreen);
    c.field("topInset", &ThoughtBouble::topInset);
    c.field("edgeInset", &ThoughtBouble::edgeInset);
    c.op("Say", &ThoughtBouble::Say, {"toSay"});
    c.op("ShowPicture", &ThoughtBouble::ShowPicture, {"sprite"});
    c.op("stopSaying", &ThoughtBouble::stopSaying);
    c.op("SayAgain", &ThoughtBouble::SayAgain);
    c.property<bool>(
        "speaking", [](const ThoughtBouble& b) { return b.speaking(); },
        [](ThoughtBouble&, const bool&) { return std::string("is set by the game, not by level data"); });
}

void ThoughtBouble::onStart() {
    // Replaces a value from level data, even with null when this node has no animator.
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
    // Every new line hides the picture, so ShowPicture has to come after Say.
    if (picture) picture->node().setActive(false);
    open_ = true;
    saidAt_ = world().clock().time;
    speak(toSay);
}

void ThoughtBouble::SayAgain() {
    // Without a text component there is no line to read back. saidAt_ stays as it was, so a repeat
    // does not make this bubble the latest to speak.
    if (!open_ || !RefernceOfOBJTEX || RefernceOfOBJTEX->text.empty()) return;
    speak(RefernceOfOBJTEX->text);
}

bool ThoughtBouble::speaking() const {
    const Audio* audio = world().findService<Audio>();
    return audio && speech_ != 0 && audio->playing(speech_);
}

void ThoughtBouble::speak(const std::string& toSay) {
    // Before the checks on the mixer, so that the old line ends even when the new one cannot be
    // spoken.
    stopSpeech();
    Audio* audio = world().findService<Audio>();
    if (!audio || !audio->active()) return;
    // The character is the bubble's parent; its name chooses a voice the level data leaves open.
    Node* character = node().parent();
    const size_t h = std::hash<std::string>{}(character ? character->name() : node().name());
    SpeechVoice voice;
    // Pitch falls in 35 to 74 and speed in 135 to 164. Dividing by 40 first keeps the speed from
    // simply following the pitch: a hash of 1010 gives pitch 35 + 10 = 45 and speed 135 + 25 =
    // 160.
    voice.pitch = voicePitch > 0 ? voicePitch : static_cast<float>(35 + h % 40);
    voice.speed = voiceSpeed > 0 ? voiceSpeed : static_cast<float>(135 + (h / 40) % 30);
    speech_ = audio->speak(toSay, voice);
}

void ThoughtBouble::stopSpeech() {
    if (Audio* audio = world().findService<Audio>()) audio->stop(speech_);
    speech_ = 0;
}

void ThoughtBouble::onDisable() {
    open_ = false;
    stopSpeech();
}

namespace {

// How far a span [lo, hi] must move to lie within [from, to]; centred when it is wider.
float shiftInto(float lo, float hi, float from, float to) {
    // A span of 10 to 130 in 20 to 100 moves by (120 - 140) / 2 = -10, to 0 to 120, so both ends
    // stick out by 20.
    if (hi - lo > to - from) return (from + to - lo - hi) * 0.5f;
    if (lo < from) return from - lo;
    if (hi > to) return to - hi;
    return 0;
}

} // namespace

void ThoughtBouble::onLateUpdate() {
    Node& n = node();
    // Level data or an animation that moves the bubble gives it a new place over the character.
    if (!homeKnown_ || n.localPosition() != placed_) home_ = n.localPosition();
    homeKnown_ = true;
    const bool shown = keepOnScreen && CanvasGroup::effectiveAlpha(n) > 0;
    // Hidden bubbles go back to their own place, so the next showing starts from there.
    const Vector3 target = shown ? placeOnScreen(home_) : home_;
    if (target != n.localPosition()) n.setLocalPosition(target);
    // Next frame a position other than this one means that something else moved the bubble.
    // Without it, a slide would be taken for a new home and the bubble would not return.
    placed_ = target;
}

Vector3 ThoughtBouble::placeOnScreen(Vector3 home) const {
    const Camera* cam = Camera::main(const_cast<ThoughtBouble*>(this)->world());
    const auto* layout = getComponent<RectLayout>();
    if (!cam || !layout) return home;
    const Node& n = node();
    const Node* parent = n.parent();
    // The corners where the bubble would be at its own place.
    const Vector3 homeWorld = parent ? parent->transformPoint(home) : home;
    // How far it has already slid. Taken off each corner below, or a bubble that was slid in would
    // seem to fit, jump home and slide in again the next frame.
    const Vector3 moved = n.position() - homeWorld;
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f, depth = 0;
    for (const Vector3& corner : layout->worldCorners()) {
        const Vector3 p = cam->worldToScreenPoint(corner - moved);
        if (p.z <= cam->nearClipPlane) return home; // behind the camera: nothing to keep in view
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
        // A quarter from each of the four corners adds up to their mean depth.
        depth += p.z * 0.25f;
    }
    float x, y, w, h;
    cam->pixelRect(x, y, w, h);
    // On a picture 1000 wide from 0, an inset of 0.02 leaves 20 to 980; a bubble from 900 to 1040
    // gets dx = -60.
    const float dx = shiftInto(minX, maxX, x + edgeInset * w, x + w - edgeInset * w);
    const float dy = shiftInto(minY, maxY, y + topInset * h, y + h - edgeInset * h);
    if (dx == 0 && dy == 0) return home;
    const Vector2 centre{(minX + maxX) * 0.5f, (minY + maxY) * 0.5f};
    // Both points lie at the same depth, so their difference is the screen shift turned into a
    // world movement.
    const Vector3 shift = cam->screenToWorldPoint({centre.x + dx, centre.y + dy, depth}) -
                          cam->screenToWorldPoint({centre.x, centre.y, depth});
    const Vector3 placed = homeWorld + shift;
    return parent ? parent->inverseTransformPoint(placed) : placed;
}

void ThoughtBouble::ShowPicture(Ref<Sprite> sprite) {
    if (!picture || !sprite) return;
    picture->sprite = sprite;
    picture->node().setActive(true);
}

void ThoughtBouble::stopSaying() {
    if (Animator* a = animator()) a->setTrigger("hide");
    open_ = false;
    stopSpeech();
}

} // namespace candy
