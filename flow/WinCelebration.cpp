#include "flow/WinCelebration.hpp"

#include "engine/ads/AdClient.hpp"
#include "engine/anim/Tween.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/PersistentStore.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectLayout.hpp"
#include "flow/SceneChain.hpp"

#include <algorithm>

namespace candy {

void WinCelebration::bind(ClassBuilder<WinCelebration>& c) {
    c.field("stars", &WinCelebration::stars);
    c.field("earned", &WinCelebration::earned);
    c.field("buttons", &WinCelebration::buttons);
    c.field("confetti", &WinCelebration::confetti);
    c.field("confettiDistance", &WinCelebration::confettiDistance);
    c.field("cheer", &WinCelebration::cheer);
    c.field("starSound", &WinCelebration::starSound);
    c.field("flyFrom", &WinCelebration::flyFrom);
    c.field("flyTime", &WinCelebration::flyTime);
    c.field("starGap", &WinCelebration::starGap);
    c.field("holdTime", &WinCelebration::holdTime);
    c.field("celebrating", &WinCelebration::celebrating);
    c.field("starsShown", &WinCelebration::starsShown);
}

void WinCelebration::onEnable() {
    // Read just once: on a later enable a star may still be off its place from a flight cut short.
    if (homes_.empty())
        for (const Ref<Node>& s : stars) {
            const RectLayout* layout = s ? s->getComponent<RectLayout>() : nullptr;
            // An empty slot gets an entry too, so that homes_ and stars keep the same indices.
            homes_.push_back(layout ? layout->anchoredPosition() : Vector2());
        }
    for (const Ref<Node>& s : stars)
        if (s) s->setActive(false);
    if (confetti) confetti->setActive(false);
    // Saved before the party, so leaving the screen early does not lose the stars.
    keepStars();
    celebrating = true;
    starsShown = 0;
    setButtons(false);
    startRoutine(celebrate());
}

void WinCelebration::onDisable() {
    // Hidden half-way (the scene is left): the buttons are never left deaf.
    celebrating = false;
    setButtons(true);
}

void WinCelebration::setButtons(bool on) {
    if (buttons) buttons->interactable = on;
}

void WinCelebration::keepStars() {
    SceneLoader& loader = world().service<SceneLoader>();
    const int scene = loader.activeSceneIndex();
    // Outside a level there is no level number to build a key from.
    if (!loader.isLevel(scene)) return;
    const std::string key = prefs::starsKey(scene - 2); // level N is at build index N + 2
    // A win is worth at least one star: 0 counts as 1, and 5 as 3.
    const int won = std::clamp(earned, 1, 3);
    // A replay that earns fewer keeps the best.
    if (store(world()).getInt(key, 0) < won) storeAndSave(world(), key, won);
}

void WinCelebration::placeConfetti() {
    if (!confetti) return;
    if (Camera* cam = Camera::main(world())) {
        const Node& eye = cam->node();
        // Low in the picture, so that the burst rises over the whole screen.
        confetti->setPosition(eye.position() + eye.forward() * confettiDistance -
                              eye.up() * 0.4f * confettiDistance);
        confetti->setEulerAngles({-90, 0, 0}); // straight up, whatever its parents
    }
    // Without a main camera the confetti still plays, from wherever it stands.
    confetti->setActive(true);
}

Routine WinCelebration::celebrate() {
    // A full-screen ad opened with the screen hides it: the party waits for the child.
    co_await until([this] {
        const AdClient* ads = world().findService<AdClient>();
        // Having no ad client counts as having no ad open, so the wait ends.
        return !ads || !ads->fullscreenAdOpen();
    });
    placeConfetti();
    Audio* audio = world().findService<Audio>();
    if (audio) audio->play(cheer, AudioBus::Sound);
    // Also limited by the list: 3 earned with 2 star nodes shows 2, and an empty list shows none.
    const int count = std::min(std::clamp(earned, 1, 3), static_cast<int>(stars.size()));
    for (int i = 0; i < count; ++i) {
        Node* star = stars[static_cast<size_t>(i)].get();
        // An empty slot is passed over without a wait and is not counted in starsShown.
        if (!star) continue;
        RectLayout* layout = star->getComponent<RectLayout>();
        const Vector2 home = homes_[static_cast<size_t>(i)];
        // Offset, shrunk and turned while still hidden, so the star is not seen at rest before it
        // flies.
        if (layout) layout->setAnchoredPosition(home + flyFrom);
        star->setLocalScale({0.2f, 0.2f, 1});
        star->setLocalEulerAngles({0, 0, -200});
        star->setActive(true);
        ++starsShown;
        Tween::anchorMoveTo(*star, home, flyTime).ease(Ease::OutCubic).unscaled().linkTo(*this);
        Tween::scaleTo(*star, {1, 1, 1}, flyTime).ease(Ease::OutCubic).unscaled().linkTo(*this);
        Tween::localRotateTo(*star, {0, 0, 0}, flyTime).ease(Ease::OutCubic).unscaled().linkTo(*this);
        // Each star rings a little higher than the one before.
        if (audio)
            audio->setVoice(audio->play(starSound, AudioBus::Sound), 1, 1 + 0.15f * static_cast<float>(i));
        // Between stars the wait is starGap, so flights overlap when that is shorter than flyTime.
        // After the last star it is the whole flight, so holdTime starts with the star at home.
        co_await realSeconds(i + 1 < count ? starGap : flyTime);
    }
    co_await realSeconds(holdTime);
    celebrating = false;
    setButtons(true);
    popButtons();
}

void WinCelebration::popButtons() {
    if (!buttons) return;
    for (const auto& child : buttons->node().children()) {
        // Other children, such as decorations, keep their size.
        if (!child->getComponent<Button>()) continue;
        Node& b = *child;
        // From the size it had when first seen, so that a pop cut short never makes it grow.
        const Vector3 size = buttonScales_.try_emplace(b.id(), b.localScale()).first->second;
        b.setLocalScale(size * 1.2f);
        // Starts at 1.2 times the stored size and shrinks back to exactly that size.
        Tween::scaleTo(b, size, 0.3f).ease(Ease::OutCubic).unscaled().linkTo(*this);
    }
}

} // namespace candy
