#include "engine/scene/SceneKeys.hpp"

#include <map>

namespace candy {

namespace {

// Filled at start-up registration, read on the main thread afterwards.
std::map<std::string, SceneKeyHandler, std::less<>>& handlers() {
    static std::map<std::string, SceneKeyHandler, std::less<>> h;
    return h;
}

} // namespace

void registerSceneKey(std::string key, SceneKeyHandler handler) {
    handlers().emplace(std::move(key), std::move(handler));
}

const SceneKeyHandler* findSceneKey(std::string_view key) {
    auto it = handlers().find(key);
    return it == handlers().end() ? nullptr : &it->second;
}

void applySceneKeys(World& world, const Json& settings) {
    static const Json none;
    for (auto& [key, handler] : handlers()) {
        const Json* value = &none;
        if (settings.is_object())
            if (auto it = settings.find(key); it != settings.end()) value = &*it;
        if (handler.apply) handler.apply(world, *value);
    }
}

} // namespace candy
