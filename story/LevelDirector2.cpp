#include "story/LevelDirector2.hpp"

#include "engine/camera/Camera.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/text/StringTable.hpp"
#include "flow/NotificationSystem.hpp"
#include "flow/fadeOnCall.hpp"
#include "story/NPCActionsManger.hpp"

#include <fmt/format.h>

namespace candy {

namespace {
constexpr size_t kBuilder = 0;
constexpr size_t kFirst = 1;
constexpr size_t kSecond = 2;
} // namespace

void LevelDirector2::bind(ClassBuilder<LevelDirector2>& c) {
    c.field("proActors", &LevelDirector2::proActors);
    c.field("fader", &LevelDirector2::fader);
    c.field("instructions", &LevelDirector2::instructions);
    c.field("controlsRig", &LevelDirector2::controlsRig);
    c.field("freeCamera", &LevelDirector2::freeCamera);
    c.check([](const LevelDirector2& d) -> std::string {
        if (d.proActors.size() < 3)
            return fmt::format("proActors: expected the builder and the two who order, got {}",
                               d.proActors.size());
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
    if (auto* b = actor(kBuilder)) b->append(NPCAction::WipeMouth, 1, 0);
    co_await seconds(3);
    if (auto* b = actor(kBuilder)) {
        b->append(NPCAction::Rotate, 160, 45);
        b->append(NPCAction::Move, 22, 0.5f);
        b->append(NPCAction::Rotate, 60, 45);
        b->append(NPCAction::Move, 4, 0.5f);
        b->stopTalking();
    }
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
    if (Camera* cam = Camera::main(world())) cam->node().setActive(false);
    if (instructions) instructions->setActive(true);
    if (controlsRig) controlsRig->setActive(true);
    if (freeCamera) freeCamera->setActive(true);
    if (auto* n = NotificationSystem::Instance(world())) n->Show();
    co_await nextFrame();
}

} // namespace candy
