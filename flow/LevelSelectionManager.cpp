/*
 * Turns the level selection's buttons into scene changes, passing the chosen level on through the
 * persistent store.
 */
#include "flow/LevelSelectionManager.hpp"

#include "engine/scene/ClassRegistry.hpp"
#include "flow/SceneChain.hpp"

namespace candy {

void LevelSelectionManager::bind(ClassBuilder<LevelSelectionManager>& c) {
    c.op("backButton", &LevelSelectionManager::backButton);
    c.op("selectedLevel", &LevelSelectionManager::selectedLevel, {"buildIndex"});
}

void LevelSelectionManager::backButton() {
    loadScene(world(), scenes::kMainMenu);
}

// The index must be stored before the switch, because the loading screen reads it when it starts.
void LevelSelectionManager::selectedLevel(int buildIndex) {
    storeAndSave(world(), prefs::kLevelToLoad, buildIndex);
    loadScene(world(), scenes::kLoadingScreen);
}

} // namespace candy
