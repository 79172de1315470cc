#pragma once
// Builds a scene from JSON text straight into a test world, as the loader would.

#include "engine/scene/SceneBuilder.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

namespace candy::test {

// Builds `json` and attaches its nodes to the world's scene; fails the test on a build error.
inline void loadSceneText(TestWorld& w, const std::string& json, const std::string& assetRoot = "") {
    SceneBuilder builder(w.world(), "test.json", assetRoot);
    bool ok = builder.prepare(Json::parse(json)) && builder.buildAll() && !builder.failed();
    ASSERT_TRUE(ok) << builder.error();
    BuiltScene scene = builder.take();
    for (auto& t : scene.templates)
        t.release()->setParent(w->templateRoot(), false);
    w->beginActivationBatch();
    for (auto& r : scene.roots)
        r.release()->setParent(w->sceneRoot(), false);
    w->endActivationBatch();
}

// The error a scene text is refused with ("" when it builds).
inline std::string sceneError(TestWorld& w, const std::string& json) {
    SceneBuilder builder(w.world(), "test.json", "");
    if (builder.prepare(Json::parse(json)) && builder.buildAll() && !builder.failed()) return "";
    return builder.error();
}

} // namespace candy::test
