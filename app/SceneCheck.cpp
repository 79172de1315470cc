#include "app/SceneCheck.hpp"

#include "app/Registration.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/SceneLoader.hpp"

#include <fmt/format.h>

namespace candy {

int SceneCheck::run(const std::string& levelsDir, const std::string& assetsDir, std::FILE* out,
                    std::FILE* errors) {
    registerAllClasses();
    int count = 0;
    for (int index = 0;; ++index) {
        // A fresh world each time: no scene leans on what another one loaded.
        World world;
        world.setHeadless(true);
        auto& loader = world.service<SceneLoader>();
        std::string error;
        if (!loader.configure(levelsDir, assetsDir, error)) {
            fmt::print(errors, "candyshop: {}\n", error);
            return 2;
        }
        if (index >= loader.sceneCount()) break;
        BuiltScene scene;
        if (!SceneLoader::buildFile(world, loader.scenePath(index), assetsDir, scene, error)) {
            fmt::print(errors, "candyshop: scene {} does not load: {}\n", index, error);
            return 2;
        }
        fmt::print(out, "scene {} loads: {}\n", index, loader.scenePath(index));
        ++count;
    }
    fmt::print(out, "{} scene(s) checked\n", count);
    return 0;
}

} // namespace candy
