/*
 * Turns language codes into places in kCodes and back, and decides which language is in force. A
 * valid code in the settings wins over the stored number, and place 0, English, is the fallback.
 */
#include "flow/GameLanguage.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/PersistentStore.hpp"
#include "engine/platform/Platform.hpp"
#include "flow/SceneChain.hpp"

#include <algorithm>

namespace candy {

int GameLanguage::indexOf(std::string_view code) {
    auto it = std::find(kCodes.begin(), kCodes.end(), code);
    return it == kCodes.end() ? -1 : static_cast<int>(it - kCodes.begin());
}

int GameLanguage::current(World& world) {
    const Settings& s = world.service<Platform>().settings();
    // A setting with an unknown code does not end the search; the stored choice is tried next.
    if (s.has("app.language"))
        if (const int given = indexOf(s.getString("app.language")); given >= 0) return given;
    const int stored = store(world).getInt(kStoreKey, -1);
    // The range check keeps currentCode from indexing past kCodes: a stored 6 gives 0.
    return stored >= 0 && stored < static_cast<int>(kCodes.size()) ? stored : 0;
}

std::string GameLanguage::currentCode(World& world) {
    return std::string(kCodes[static_cast<size_t>(current(world))]);
}

bool GameLanguage::choose(World& world, std::string_view code) {
    const int index = indexOf(code);
    if (index < 0) {
        world.log().error("language \"" + std::string(code) +
                          "\" refused: expected en, de, fr, es, pt-BR or tr");
        return false;
    }
    storeAndSave(world, kStoreKey, index);
    world.log().line("language chosen: " + std::string(code));
    return true;
}

} // namespace candy
