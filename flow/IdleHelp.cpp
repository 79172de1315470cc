/*
 * Counts time without progress and brings the level's hint back when the limit is reached. Each
 * late update gathers progress from watched fields, watched nodes and Progress(), then either
 * takes the hint down and restarts the count, or lets the count run on. At the limit begin() puts
 * the hint up if it is down, and sayAgain() repeats the request through a bubble, the panel or the
 * narrator. begin() records what it changes and stop() undoes just that, so the two must stay
 * paired. onStart sizes the private lists to match the level's lists, which the other methods rely
 * on when they share an index.
 */
#include "flow/IdleHelp.hpp"

#include "engine/audio/Audio.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/text/StringTable.hpp"
#include "flow/NotificationSystem.hpp"
#include "flow/ThoughtBouble.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace candy {

namespace {

constexpr float kDefaultSeconds = 10;
const SpeechVoice kNarrator{45, 140}; // the notification panel's calm voice

// Reports the first faulty watch with its place, as in "when[1].component: expected ...", or an
// empty string when there is none.
std::string watchProblems(const char* list, const std::vector<IdleWatch>& watches) {
    for (size_t i = 0; i < watches.size(); ++i) {
        std::string p = watches[i].problem();
        if (!p.empty()) return fmt::format("{}[{}].{}", list, i, p);
    }
    return {};
}

// Gives false for an empty list and passes over references that no longer resolve. wanted()
// therefore tests whenActive for emptiness itself, while an empty unlessActive needs no special
// case.
bool anyShown(const std::vector<Ref<Node>>& nodes) {
    for (const Ref<Node>& n : nodes)
        if (n && n->activeInHierarchy()) return true;
    return false;
}

} // namespace

void IdleHelp::bind(ClassBuilder<IdleHelp>& c) {
    c.field("seconds", &IdleHelp::seconds);
    c.field("when", &IdleHelp::when);
    c.field("whenActive", &IdleHelp::whenActive);
    c.field("unlessActive", &IdleHelp::unlessActive);
    c.field("watch", &IdleHelp::watch);
    c.field("watchNodes", &IdleHelp::watchNodes);
    c.field("moveDistance", &IdleHelp::moveDistance);
    c.field("show", &IdleHelp::show);
    c.field("pulse", &IdleHelp::pulse);
    c.field("pulseScale", &IdleHelp::pulseScale);
    c.field("pulseSeconds", &IdleHelp::pulseSeconds);
    c.field("onHelp", &IdleHelp::onHelp);
    c.field("bubbles", &IdleHelp::bubbles);
    c.field("panel", &IdleHelp::panel);
    c.field("line", &IdleHelp::line);
    c.field("lineKey", &IdleHelp::lineKey);
    c.field("shown", &IdleHelp::shown);
    c.field("times", &IdleHelp::times);
    c.field("idle", &IdleHelp::idle);
    // Readable like a field, but the setter answers with an error text instead of storing
    // anything.
    c.property<bool>(
        "speaking", [](const IdleHelp& h) { return h.speaking(); },
        [](IdleHelp&, const bool&) { return std::string("is set by the game, not by level data"); });
    c.op("Progress", &IdleHelp::Progress);
    c.check([](const IdleHelp& h) -> std::string {
        if (h.seconds < 0) return "seconds: expected 0 (the setting) or more";
        if (h.pulseSeconds <= 0) return "pulseSeconds: expected more than 0";
        if (std::string p = watchProblems("when", h.when); !p.empty()) return p;
        return watchProblems("watch", h.watch);
    });
}

void IdleHelp::onStart() {
    if (!lineKey.empty()) line = world().service<StringTable>().text(lineKey);
    limit_ = seconds;
    // The limit comes from seconds, else from the setting, else from the 10 second default when
    // there is no Platform. The floor below turns a limit of 0.2 into 0.5, which keeps the help
    // from firing on nearly every frame.
    if (limit_ <= 0) {
        Platform* platform = world().findService<Platform>();
        limit_ = platform ? platform->settings().getFloat("help.idleSeconds") : kDefaultSeconds;
    }
    limit_ = std::max(limit_, 0.5f);
    whenReaders_.assign(when.size(), {});
    for (size_t i = 0; i < when.size(); ++i)
        if (!whenReaders_[i].bind(when[i])) logError(fmt::format("IdleHelp: when[{}] cannot be read", i));
    watchReaders_.assign(watch.size(), {});
    watchValues_.assign(watch.size(), 0);
    for (size_t i = 0; i < watch.size(); ++i) {
        if (!watchReaders_[i].bind(watch[i])) logError(fmt::format("IdleHelp: watch[{}] cannot be read", i));
        // Takes the starting value, so that the first late update does not mistake a counter
        // already at 3 for progress.
        watchValues_[i] = watchReaders_[i].read();
    }
    places_.assign(watchNodes.size(), Vector3());
    markPlaces();
    restScale_.assign(pulse.size(), Vector3(1, 1, 1));
    shownByHelp_.assign(show.size(), false);
    shown = false;
    times = 0;
    idle = 0;
}

// Only leaves a flag; the next late update uses it and clears it, so several calls within a frame
// count once.
void IdleHelp::Progress() {
    progressCalled_ = true;
}

bool IdleHelp::wanted() const {
    for (size_t i = 0; i < when.size(); ++i)
        if (!whenReaders_[i].holds(when[i])) return false;
    if (!whenActive.empty() && !anyShown(whenActive)) return false;
    return !anyShown(unlessActive);
}

void IdleHelp::markPlaces() {
    for (size_t i = 0; i < watchNodes.size(); ++i)
        if (Node* n = watchNodes[i].get()) places_[i] = n->position();
}

// Distance is measured from the last marked place, not from the last frame, so slow movement adds
// up: at 0.2 m a frame and a moveDistance of 0.3, the second frame counts. One node's progress
// marks the places of all the watched nodes afresh.
bool IdleHelp::moved() {
    for (size_t i = 0; i < watchNodes.size(); ++i) {
        const Node* n = watchNodes[i].get();
        if (n && distance(n->position(), places_[i]) > moveDistance) {
            markPlaces();
            return true;
        }
    }
    return false;
}

// Goes through the whole list even after a change is found. Stopping early would leave a second
// change to be seen a frame later as new progress.
bool IdleHelp::fieldsChanged() {
    bool changed = false;
    for (size_t i = 0; i < watchReaders_.size(); ++i) {
        const float v = watchReaders_[i].read();
        if (std::fabs(v - watchValues_[i]) > 1e-4f) {
            watchValues_[i] = v;
            changed = true;
        }
    }
    return changed;
}

// The single | matters: with || a changed field would skip moved(), and its movement would turn up
// as progress on a later frame.
void IdleHelp::onLateUpdate() {
    // Every source is read each frame, so that what changed while the help was not wanted does
    // not count as progress later.
    const bool progress = fieldsChanged() | moved() | progressCalled_;
    progressCalled_ = false;
    const Input& in = world().input();
    const bool acting =
        in.pointerHeld() || in.pointerPressedThisFrame() || in.anyAxisHeld() || in.anyKeyHeld();
    if (progress || !wanted()) {
        stop();
        idle = 0;
        return;
    }
    // Acting takes the hint down but is not progress in itself. While the hint is down, time still
    // counts during a press, and the test further on merely holds the help back: with a limit of
    // 10, a press held for 12 seconds brings help on the first frame after release.
    if (shown && acting) {
        stop();
        idle = 0;
        return;
    }
    if (shown) animatePulse();
    idle += world().clock().deltaTime;
    if (idle < limit_ || acting) return;
    // The count restarts while the hint stays up. With a limit of 10 and no input, begin() runs at
    // 10 seconds, and the line is said at about 10, 20 and 30.
    idle = 0;
    ++times;
    if (!shown) begin();
    sayAgain();
}

void IdleHelp::begin() {
    shown = true;
    pulsePhase_ = 0;
    for (size_t i = 0; i < show.size(); ++i) {
        Node* n = show[i].get();
        // Remembers only nodes that were switched off themselves, so stop() will not hide a node
        // that its owner had already turned on.
        shownByHelp_[i] = n && !n->activeSelf();
        if (shownByHelp_[i]) n->setActive(true);
    }
    // Sizes are taken before the first pulse. Taken in the middle of one, they would make the
    // enlarged size the new resting size.
    for (size_t i = 0; i < pulse.size(); ++i)
        if (Node* n = pulse[i].get()) restScale_[i] = n->localScale();
    onHelp.run(world());
}

void IdleHelp::stop() {
    // Without this return, a stop before the first hint would write the placeholder scale of 1
    // onto the pulsing nodes.
    if (!shown) return;
    shown = false;
    for (size_t i = 0; i < show.size(); ++i) {
        if (shownByHelp_[i])
            if (Node* n = show[i].get()) n->setActive(false);
        shownByHelp_[i] = false;
    }
    for (size_t i = 0; i < pulse.size(); ++i)
        if (Node* n = pulse[i].get()) n->setLocalScale(restScale_[i]);
}

// No late update follows to take the hint down, so it is undone here.
void IdleHelp::onDisable() {
    stop();
}

// The phase runs from 0 to 1 and wraps. With pulseScale 0.18 the factor is 1 at phase 0, 1.18 at
// 0.5 and back to 1 at the end. It multiplies the remembered size, not the current one, so growth
// does not pile up.
void IdleHelp::animatePulse() {
    if (pulse.empty()) return;
    pulsePhase_ = std::fmod(pulsePhase_ + world().clock().deltaTime / pulseSeconds, 1.0f);
    // Up and back down, smoothly, from the node's own size.
    const float grow = 1 + pulseScale * 0.5f * (1 - std::cos(pulsePhase_ * 6.2831853f));
    for (size_t i = 0; i < pulse.size(); ++i)
        if (Node* n = pulse[i].get()) n->setLocalScale(restScale_[i] * grow);
}

// Tries bubbles, panel and own voice in that order and stops at the first that can speak, noting
// which it was for speaking(). A panel that is asked for but has no instance falls through to the
// line.
void IdleHelp::sayAgain() {
    saidBy_ = {};
    saidByPanel_ = false;
    ThoughtBouble* latest = nullptr;
    for (const Ref<ThoughtBouble>& b : bubbles) {
        ThoughtBouble* bubble = b.get();
        // Picks the open bubble that spoke last; on equal times the later one in the list wins.
        if (bubble && bubble->isActiveAndEnabled() && bubble->isOpen() &&
            (!latest || bubble->saidAt() >= latest->saidAt()))
            latest = bubble;
    }
    if (latest) {
        latest->SayAgain();
        saidBy_ = Ref<ThoughtBouble>(latest);
        return;
    }
    if (panel) {
        if (NotificationSystem* n = NotificationSystem::Instance(world())) {
            n->Show();
            saidByPanel_ = true;
            return;
        }
    }
    if (line.empty()) return;
    Audio* audio = world().findService<Audio>();
    if (!audio || !audio->active()) return;
    // Ends the previous reading first, so that a long line and its repeat do not overlap.
    audio->stop(speech_);
    speech_ = audio->speak(line, kNarrator);
}

bool IdleHelp::speaking() const {
    if (const ThoughtBouble* b = saidBy_.get()) return b->speaking();
    if (saidByPanel_) {
        const NotificationSystem* n = NotificationSystem::Instance(world());
        return n && n->speaking();
    }
    // Reached when neither bubble nor panel is noted as the last speaker. A handle of 0 means that
    // the narrator has not spoken yet.
    const Audio* audio = world().findService<Audio>();
    return audio && speech_ != 0 && audio->playing(speech_);
}

} // namespace candy
