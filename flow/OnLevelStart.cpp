/*
 * Turns the level's start into one delayed call, which switches both lists in a single pass.
 */
#include "flow/OnLevelStart.hpp"

#include "engine/scene/ClassRegistry.hpp"

namespace candy {

void OnLevelStart::bind(ClassBuilder<OnLevelStart>& c) {
    c.field("delay", &OnLevelStart::delay);
    c.field("ShowAtStart", &OnLevelStart::ShowAtStart);
    c.field("HideAtStart", &OnLevelStart::HideAtStart);
    c.field("percentage_size", &OnLevelStart::percentage_size);
    c.field("Missions", &OnLevelStart::Missions);
    c.op("LateStart", &OnLevelStart::LateStart);
}

void OnLevelStart::onStart() {
    // The string repeats the name that bind() gives the op, so rename the two together.
    invoke("LateStart", delay);
}

void OnLevelStart::LateStart() {
    for (auto& n : ShowAtStart)
        if (n) n->setActive(true);
    for (auto& n : HideAtStart)
        if (n) n->setActive(false);
}

} // namespace candy
