/*
 * Plays the level's opening scene as one timed routine, then hands control to the player. onStart
 * launches proLog, which advances by fixed waits alone, about 48.5 seconds in total, and never
 * asks whether a walk or a line has ended. Characters are reached through actor, so an empty slot
 * drops that character's part while the timing stays the same.
 */
#include "story/LevelDirector2.hpp"

#include "engine/camera/Camera.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/text/StringTable.hpp"
#include "flow/NotificationSystem.hpp"
#include "flow/fadeOnCall.hpp"
#include "story/NPCActionsManger.hpp"
#include "story/StoryPath.hpp"

#include <fmt/format.h>

namespace candy {

namespace {
// Indices into proActors, so the order in the level data decides who speaks which line.
constexpr size_t kBuilder = 0;
constexpr size_t kFirst = 1;
constexpr size_t kSecond = 2;
// The walks the level's story path must hold.
const std::vector<std::string_view> kWalks = {"builder.toOwners"};
} // namespace

void LevelDirector2::bind(ClassBuilder<LevelDirector2>& c) {
    c.field("proActors", &LevelDirector2::proActors);
    c.field("fader", &LevelDirector2::fader);
    c.field("instructions", &LevelDirector2::instructions);
    c.field("controlsRig", &LevelDirector2::controlsRig);
    c.field("freeCamera", &LevelDirector2::freeCamera);
    c.field("paths", &LevelDirector2::paths);
    // Returns the first problem found, or an empty string when there is none. The null test on
    // paths must stay ahead of the call to missing, which goes through it. Only the number of
    // actors is checked, not that each slot is filled.
    c.check([](const LevelDirector2& d) -> std::string {
        if (d.proActors.size() < 3)
            return fmt::format("proActors: expected the builder and the two who order, got {}",
                               d.proActors.size());
        if (!d.paths) return "paths: expected the level's walks (a StoryPath), got none";
        if (std::string m = d.paths->missing(kWalks); !m.empty())
            return fmt::format("paths: expected the walks {} in {}, missing {}", StoryPath::quoted(kWalks),
                               d.paths->name(), m);
        return {};
    });
}

void LevelDirector2::onStart() {
    startRoutine(proLog());
}

NPCActionsManger* LevelDirector2::actor(size_t k) const {
    return k < proActors.size() ? proActors[k].get() : nullptr;
}

Routine LevelDirector2::proLog() {
    auto say = [this](size_t k, const char* key) {
        if (auto* a = actor(k)) a->Talk(localText(world(), key));
    };
    auto quiet = [this](size_t k) {
        if (auto* a = actor(k)) a->stopTalking();
    };
    say(kBuilder, "level2.builder.seeWhat");
    // The wipe takes 1 second of the 3 second wait, so it is normally over before the walk is
    // queued behind it.
    if (auto* b = actor(kBuilder)) b->append(NPCAction::WipeMouth, 1, 0);
    co_await seconds(3);
    if (auto* b = actor(kBuilder)) {
        if (paths) paths->play(b, "builder.toOwners");
        b->stopTalking();
    }
    // Has to cover the whole walk: with longer steps in the data the builder would still be
    // walking during the dialogue, since only the other two are reset below.
    co_await seconds(25);
    if (auto* a = actor(kFirst)) a->ResetAllMovements();
    if (auto* a = actor(kSecond)) a->ResetAllMovements();
    say(kFirst, "level2.first.thereYouGo");
    co_await seconds(3);
    quiet(kFirst);
    say(kSecond, "level2.second.welcome");
    co_await seconds(3);
    quiet(kSecond);
    say(kBuilder, "level2.builder.hi");
    co_await seconds(3);
    quiet(kBuilder);
    say(kSecond, "level2.second.candyShopHere");
    co_await seconds(3);
    quiet(kSecond);
    say(kBuilder, "level2.builder.startWork");
    co_await seconds(3);
    say(kBuilder, "level2.builder.moveMaterial");
    co_await seconds(4);
    if (fadeOnCall* f = fader.get()) {
        f->timetoFadeIN = 3;
        f->timetoFadeOut = 3;
        f->PlayAnim();
    }
    // Half-way into the fade-in.
    co_await seconds(1.5f);
    // No wait stands between these calls, so camera, controls and instructions all change in the
    // same frame.
    if (Camera* cam = Camera::main(world())) cam->node().setActive(false);
    if (instructions) instructions->setActive(true);
    if (controlsRig) controlsRig->setActive(true);
    if (freeCamera) freeCamera->setActive(true);
    if (auto* n = NotificationSystem::Instance(world())) n->Show();
    co_await nextFrame();
}

} // namespace candy
