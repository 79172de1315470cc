/*
 * Builds a scene file into a test world, draws that world through a display into a picture, and
 * measures how much of a rect has a given colour.
 */
#include "tests/engine/render/RenderTestSupport.hpp"

#include "app/Registration.hpp"
#include "engine/core/Input.hpp"
#include "engine/scene/SceneKeys.hpp"
#include "engine/scene/SceneLoader.hpp"

#include <cstdlib>

namespace candy::test {

// The far edges are exclusive and alpha is ignored. The rect must lie inside the picture, since
// at() checks no bounds.
float Picture::shareNear(int x0, int y0, int x1, int y1, Rgba c, int tolerance) const {
    int hits = 0, total = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            Rgba p = at(x, y);
            ++total;
            if (std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance &&
                std::abs(p.b - c.b) <= tolerance)
                ++hits;
        }
    }
    // An empty or inverted rect gives 0, so a "less than" check passes on it.
    return total ? static_cast<float>(hits) / static_cast<float>(total) : 0.0f;
}

bool loadScene(TestWorld& world, const std::string& path, std::string& error) {
    registerEngineClasses();
    BuiltScene scene;
    if (!SceneLoader::buildFile(world.world(), path, std::string(CANDY_SOURCE_DIR) + "/assets", scene, error))
        return false;
    // release() gives up the scene's ownership, so the nodes outlive the local `scene`.
    for (auto& root : scene.roots)
        root.release()->setParent(world->sceneRoot(), false);
    applySceneKeys(world.world(), scene.settings);
    return true;
}

Picture renderFrame(Display& display, TestWorld& world, int frames) {
    // Set before the frames run, so they already see the display's size.
    world.world().input().setScreenSize(
        {static_cast<float>(display.width()), static_cast<float>(display.height())});
    world.frames(frames);
    display.render(world.world());
    Picture p;
    display.readPixels(p.pixels, p.width, p.height);
    return p;
}

} // namespace candy::test
