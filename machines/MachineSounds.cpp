/*
 * Drives two looping sounds from joint motion. onEnable records the joints' angles and starts both
 * sounds; onUpdate compares the current angles with the recorded ones and moves level_ up or down,
 * and that level sets both sounds.
 */
#include "machines/MachineSounds.hpp"

#include "engine/audio/Sound.hpp"
#include "engine/scene/ClassRegistry.hpp"

#include <algorithm>

namespace candy {

void MachineSounds::bind(ClassBuilder<MachineSounds>& c) {
    c.field("joints", &MachineSounds::joints);
    c.field("hum", &MachineSounds::hum);
    c.field("whirr", &MachineSounds::whirr);
    c.field("rise", &MachineSounds::rise);
}

void MachineSounds::onEnable() {
    level_ = 0;
    last_.assign(joints.size(), Vector3{});
    // Recording the present pose keeps the first update from taking it for motion.
    for (size_t i = 0; i < joints.size(); ++i)
        if (joints[i]) last_[i] = joints[i]->localEulerAngles();
    if (hum) hum->Play();
    if (whirr) {
        whirr->Play();
        whirr->follow(0, 1);
    }
}

void MachineSounds::onUpdate() {
    // Nothing to follow where nothing is heard (a headless run without --audio-out).
    if (!whirr || !whirr->isPlaying()) return;
    bool moving = false;
    // The second bound covers a joints list that has grown since onEnable sized last_.
    for (size_t i = 0; i < joints.size() && i < last_.size(); ++i) {
        if (!joints[i]) continue;
        const Vector3 e = joints[i]->localEulerAngles();
        // Any exact difference counts as motion, with no threshold.
        moving = moving || e.x != last_[i].x || e.y != last_[i].y || e.z != last_[i].z;
        last_[i] = e;
    }
    const float step = rise * world().clock().deltaTime;
    // With rise at 5, a full climb or fall takes 0.2 seconds.
    level_ = std::clamp(level_ + (moving ? step : -step), 0.0f, 1.0f);
    whirr->follow(level_, 0.8f + 0.4f * level_);
    if (hum) hum->follow(1, 1 + 0.25f * level_);
}

} // namespace candy
