#pragma once
// The fixed chain of scenes and the persistent keys of level progress, shared by the menus,
// the loading screen and the level screens.

#include <string>

namespace candy {

class World;
class PersistentStore;
class VorelSdk;

namespace scenes {
constexpr int kMainMenu = 0;
constexpr int kLevelSelection = 1;
constexpr int kLoadingScreen = 2;
constexpr int kFirstLevel = 3; // level N is at build index N + 2
constexpr int kGrownUpsCorner = 16;
constexpr int kTimeForABreak = 17;
} // namespace scenes

namespace prefs {
inline const char* const kLevelToLoad = "levelToLoad";
// "level" followed by the level number in decimal: 1 when that level is unlocked.
inline std::string levelKey(int level) {
    return "level" + std::to_string(level);
}
// "stars" followed by the level number: the most stars (1 to 3) a win of that level earned.
inline std::string starsKey(int level) {
    return "stars" + std::to_string(level);
}
} // namespace prefs

// Loads a scene by build index, replacing the current one at the end of the frame.
void loadScene(World& world, int buildIndex);
int activeScene(World& world);
int sceneCount(World& world);
// The build index of the last level (scenes.json says which scenes are levels).
int lastLevel(World& world);
PersistentStore& store(World& world);
// Stores a value and saves at once, as every progress write does.
void storeAndSave(World& world, const std::string& key, int value);
// The ad facade, or null when none exists (the ad calls are then skipped).
VorelSdk* adFacade(World& world);

} // namespace candy
