#include "flow/AsyncLevelLoad.hpp"

#include "adkit/VorelSdk.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/PersistentStore.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/ui/Image.hpp"
#include "flow/SceneChain.hpp"

#include <fmt/format.h>

namespace candy {

void AsyncLevelLoad::bind(ClassBuilder<AsyncLevelLoad>& c) {
    c.field("loaderPicture", &AsyncLevelLoad::loaderPicture);
}

void AsyncLevelLoad::onCreate() {
    if (VorelSdk* sdk = adFacade(world())) sdk->ShowNative();
}

void AsyncLevelLoad::onStart() {
    int buildIndex = store(world()).getInt(prefs::kLevelToLoad, 0);
    // A damaged store may name no scene at all (or this loading screen, which would load itself
    // for ever): the player goes back to the main menu instead.
    if (buildIndex < 0 || buildIndex >= sceneCount(world()) || buildIndex == scenes::kLoadingScreen) {
        logError(fmt::format("levelToLoad {} names no scene to load; loading the main menu", buildIndex));
        buildIndex = scenes::kMainMenu;
    }
    startRoutine(LoadAsync(buildIndex));
}

Routine AsyncLevelLoad::LoadAsync(int buildIndex) {
    // The loading screen is also entered from a paused level.
    world().clock().timeScale = 1;
    // The scene is built in the background while the screen waits, and shown when the wait is
    // over: the frames between upload its pictures and make the programs it draws with, so that
    // its own first frames are as light as the rest.
    auto op = world().service<SceneLoader>().loadSceneAsync(buildIndex);
    op->allowSwitch = false;
    co_await seconds(6);
    op->allowSwitch = true;
    while (!op->isDone) {
        if (loaderPicture) loaderPicture->setFillAmount(op->progress + 0.1f);
        co_await nextFrame();
    }
    // Reached only when the scene could not be built (the switch ends this routine otherwise):
    // the loader has logged why; rather than a loading screen for ever, back to the main menu.
    if (op->failed && buildIndex != scenes::kMainMenu) loadScene(world(), scenes::kMainMenu);
}

} // namespace candy
