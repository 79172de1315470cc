/*
 * Passes keys through to the class registry's table. Applying walks that table rather than the
 * file, so a key the file lacks still reaches its handler, with null.
 */
#include "engine/scene/SceneKeys.hpp"

#include "engine/scene/ClassRegistry.hpp"

namespace candy {

void registerSceneKey(std::string key, SceneKeyHandler handler) {
    ClassRegistry::instance().addSceneKey(std::move(key), std::move(handler));
}

const SceneKeyHandler* findSceneKey(std::string_view key) {
    const auto& keys = ClassRegistry::instance().sceneKeys();
    auto it = keys.find(key);
    return it == keys.end() ? nullptr : &it->second;
}

void applySceneKeys(World& world, const Json& settings) {
    static const Json none;
    for (auto& [key, handler] : ClassRegistry::instance().sceneKeys()) {
        const Json* value = &none;
        if (settings.is_object())
            if (auto it = settings.find(key); it != settings.end()) value = &*it;
        // A handler may come without an apply, and calling an empty std::function throws.
        if (handler.apply) handler.apply(world, *value);
    }
}

} // namespace candy
