/*
 * Sets up ads and the clock when a level begins, and freezes the game behind the pause menu on
 * request.
 */
#include "flow/InGameUIManager.hpp"

#include "adkit/VorelSdk.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "flow/SceneChain.hpp"

namespace candy {

void InGameUIManager::bind(ClassBuilder<InGameUIManager>& c) {
    c.field("pauseMenu", &InGameUIManager::pauseMenu);
    c.op("pause", &InGameUIManager::pause);
}

void InGameUIManager::onCreate() {
    if (VorelSdk* sdk = adFacade(world())) {
        sdk->HideBanner();
        sdk->HideNative();
        sdk->ShowSequence(0);
    }
}

// A level can be entered with the clock still stopped by an earlier pause, so it is set running
// here.
void InGameUIManager::onStart() {
    world().clock().timeScale = 1;
}

// GamePauseManagment::Resume is the counterpart that restores the clock and hides the menu.
void InGameUIManager::pause() {
    world().clock().timeScale = 0;
    if (pauseMenu) pauseMenu->setActive(true);
}

} // namespace candy
