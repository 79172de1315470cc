/*
 * Free functions that look up a service in the world on each call and forward to it, so that
 * callers need not include the scene loader or the platform themselves.
 */
#include "flow/SceneChain.hpp"

#include "adkit/VorelSdk.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/scene/SceneLoader.hpp"

namespace candy {

void loadScene(World& world, int buildIndex) {
    world.service<SceneLoader>().loadScene(buildIndex);
}

int activeScene(World& world) {
    return world.service<SceneLoader>().activeSceneIndex();
}

int sceneCount(World& world) {
    return world.service<SceneLoader>().sceneCount();
}

int lastLevel(World& world) {
    return world.service<SceneLoader>().lastLevel();
}

PersistentStore& store(World& world) {
    return world.service<Platform>().store();
}

void storeAndSave(World& world, const std::string& key, int value) {
    PersistentStore& s = store(world);
    s.setInt(key, value);
    // Comes after setInt, so that the new value is part of what is saved.
    s.save();
}

VorelSdk* adFacade(World& world) {
    return VorelSdk::Instance(world);
}

} // namespace candy
