/*
 * Handles the buttons of the pause panel that InGameUIManager::pause opens after stopping the
 * clock. Resume goes back into the running level, while the other two leave it by loading a scene.
 */
#include "flow/GamePauseManagment.hpp"

#include "adkit/VorelSdk.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "flow/SceneChain.hpp"

namespace candy {

void GamePauseManagment::bind(ClassBuilder<GamePauseManagment>& c) {
    c.op("Resume", &GamePauseManagment::Resume);
    c.op("Reply", &GamePauseManagment::Reply);
    c.op("Home", &GamePauseManagment::Home);
}

void GamePauseManagment::onEnable() {
    if (VorelSdk* sdk = adFacade(world())) {
        sdk->ShowBanner();
        sdk->ShowSequence(1);
    }
}

// Undoes both halves of InGameUIManager::pause: the clock runs again and the panel is hidden.
void GamePauseManagment::Resume() {
    world().clock().timeScale = 1;
    node().setActive(false);
}

// "levelToLoad" still holds this level's build index, so the loading screen loads it again.
void GamePauseManagment::Reply() {
    // The clock may still be stopped here; AsyncLevelLoad sets the time scale back to 1 before its
    // timed wait.
    loadScene(world(), scenes::kLoadingScreen);
}

void GamePauseManagment::Home() {
    loadScene(world(), scenes::kMainMenu);
}

} // namespace candy
