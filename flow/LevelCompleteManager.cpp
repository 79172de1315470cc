#include "flow/LevelCompleteManager.hpp"

#include "adkit/VorelSdk.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "flow/PlayTime.hpp"
#include "flow/SceneChain.hpp"

#include <fmt/format.h>

namespace candy {

void LevelCompleteManager::bind(ClassBuilder<LevelCompleteManager>& c) {
    c.field("chime", &LevelCompleteManager::chime);
    c.field("breakAfter", &LevelCompleteManager::breakAfter);
    c.op("NextLevel", &LevelCompleteManager::NextLevel);
    c.op("Replay", &LevelCompleteManager::Replay);
    c.op("Home", &LevelCompleteManager::Home);
}

bool LevelCompleteManager::isLastLevel() {
    return activeScene(world()) >= lastLevel(world());
}

void LevelCompleteManager::onEnable() {
    if (Audio* audio = world().findService<Audio>()) audio->play(chime, AudioBus::Sound);
    int b = activeScene(world());
    // Level N is at build index N + 2, so this unlocks level N + 1.
    storeAndSave(world(), prefs::levelKey(b - 1), 1);
    logLine(fmt::format("Unlocking Level -----> {}", b - 2));
    // The last level has no next level to offer: its next button leads to the finale, and
    // without one it is not shown.
    if (isLastLevel() && world().service<SceneLoader>().finaleScene() < 0) {
        if (Node* next = node().findInSubtree("NextButton")) next->setActive(false);
    }
    if (VorelSdk* sdk = adFacade(world())) {
        sdk->ShowBanner();
        sdk->ShowSequence(1);
    }
    // The last level's finale comes first, even when a break is due: the break follows it.
    if (world().service<PlayTime>().breakDue() && !finaleNext()) startRoutine(breakSoon());
}

bool LevelCompleteManager::finaleNext() {
    return isLastLevel() && world().service<SceneLoader>().finaleScene() >= 0;
}

Routine LevelCompleteManager::breakSoon() {
    co_await seconds(breakAfter);
    toBreak();
}

bool LevelCompleteManager::toBreak() {
    if (!world().service<PlayTime>().breakDue()) return false;
    logLine("the break reminder is reached");
    loadScene(world(), scenes::kTimeForABreak);
    return true;
}

void LevelCompleteManager::NextLevel() {
    if (!finaleNext() && toBreak()) return;
    if (isLastLevel()) {
        // After the last level the whole shop celebrates (the finale, straight away), or, with no
        // finale, the level selection shows what was won.
        const int finale = world().service<SceneLoader>().finaleScene();
        loadScene(world(), finale >= 0 ? finale : scenes::kLevelSelection);
        return;
    }
    storeAndSave(world(), prefs::kLevelToLoad, activeScene(world()) + 1);
    loadScene(world(), scenes::kLoadingScreen);
}

void LevelCompleteManager::Replay() {
    if (toBreak()) return;
    loadScene(world(), scenes::kLoadingScreen);
}

void LevelCompleteManager::Home() {
    if (toBreak()) return;
    loadScene(world(), scenes::kMainMenu);
}

} // namespace candy
