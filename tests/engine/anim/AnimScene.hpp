#pragma once
// Builds a small scene from JSON text through the scene builder and attaches it to a test world.

#include "engine/scene/SceneBuilder.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <string>

namespace candy::test {

// The built scene's error text, or "" once its nodes are in the world.
inline std::string loadScene(TestWorld& w, const std::string& json) {
    SceneBuilder builder(w.world(), "anim.json", "");
    if (!builder.prepare(Json::parse(json)) || !builder.buildAll() || builder.failed())
        return builder.error();
    BuiltScene scene = builder.take();
    w->beginActivationBatch();
    for (auto& r : scene.roots)
        r.release()->setParent(w->sceneRoot(), false);
    w->endActivationBatch();
    return "";
}

} // namespace candy::test
