/*
 * Measures play time as the distance between the world clock and a movable starting point, and
 * compares it with a reminder kept in the store. Nothing is counted per frame: seconds(),
 * reminderMinutes() and breakDue() work out their answers when asked. Scripts go through
 * PlayTimeView, which forwards to the service and can change only the reminder.
 */
#include "flow/PlayTime.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/PersistentStore.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/ScriptRoots.hpp"
#include "flow/SceneChain.hpp"

#include <algorithm>

namespace candy {

void PlayTimeView::bind(ClassBuilder<PlayTimeView>& c) {
    using V = PlayTimeView;
    c.property<float>(
        "seconds", [](const V& v) { return static_cast<float>(v.playTime->seconds()); },
        [](V&, const float&) { return std::string("is counted by the game, not set by a script"); });
    c.property<int>(
        "reminderMinutes", [](const V& v) { return v.playTime->reminderMinutes(); },
        [](V& v, const int& minutes) {
            // An empty string means the value was accepted.
            return v.playTime->setReminderMinutes(minutes) ? std::string()
                                                           : std::string("expected 0, 15, 30 or 45");
        });
    c.property<bool>(
        "due", [](const V& v) { return v.playTime->breakDue(); },
        [](V&, const bool&) { return std::string("is worked out by the game, not set by a script"); });
}

PlayTime::PlayTime(World& world) : world_(world) {
    // The view must point back here before it is registered, because its accessors use playTime
    // without a null test. Script roots receive the address of a member, so the view lives exactly
    // as long as this service.
    view_.playTime = this;
    if (const ClassInfo* info = ClassRegistry::instance().find(typeid(PlayTimeView)))
        world.service<ScriptRoots>().add("playTime", &view_, info);
}

PlayTime::~PlayTime() = default;

double PlayTime::seconds() const {
    // Never negative, even if the clock reads earlier than since_.
    return std::max(0.0, world_.clock().time - since_);
}

void PlayTime::restart() {
    since_ = world_.clock().time;
    world_.log().line("play time starts again");
}

int PlayTime::reminderMinutes() const {
    const int stored = store(world_).getInt(kReminderKey, 0);
    // A value no choice gives (a store written by hand) is no reminder rather than a surprise.
    return std::find(std::begin(kChoices), std::end(kChoices), stored) != std::end(kChoices) ? stored : 0;
}

bool PlayTime::setReminderMinutes(int minutes) {
    if (std::find(std::begin(kChoices), std::end(kChoices), minutes) == std::end(kChoices)) {
        world_.log().error("break reminder of " + std::to_string(minutes) +
                           " minutes refused: expected 0, 15, 30 or 45");
        return false;
    }
    storeAndSave(world_, kReminderKey, minutes);
    world_.log().line(minutes ? "break reminder after " + std::to_string(minutes) + " minutes"
                              : std::string("break reminder off"));
    return true;
}

bool PlayTime::breakDue() const {
    const int minutes = reminderMinutes();
    // A choice of 15 is due from 900 seconds on, and stays due until restart() or another choice;
    // 0 is never due.
    return minutes > 0 && seconds() >= minutes * 60.0;
}

} // namespace candy
