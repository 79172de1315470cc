/*
 * Looks up a world's settings afresh on each call and sizes caches from them.
 */
#include "engine/core/WorldSettings.hpp"

#include <algorithm>

namespace candy {

const Settings& settingsOf(const World& world) {
    if (WorldSettings* installed = world.findService<WorldSettings>()) return installed->settings();
    static const Settings defaults = Settings::defaults();
    return defaults;
}

std::size_t cacheBudget(const World& world, const char* key) {
    const int mb = settingsOf(world).getInt(key);
    // Clamped before the cast, since -1 would become a huge size; widened before multiplying,
    // since 2048 MB in bytes overflows a 32-bit int.
    return static_cast<std::size_t>(std::max(mb, 0)) * 1024 * 1024;
}

} // namespace candy
