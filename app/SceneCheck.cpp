#include "app/SceneCheck.hpp"

#include "app/Registration.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/ui/RectLayout.hpp"

#include <cmath>
#include <fmt/format.h>

namespace candy {

namespace {

// A vector to four decimals, so that a pose reached by another route (a prefab's copy rather than
// the same node written inline) reads the same.
std::string pose(const Vector3& v) {
    auto d = [](float x) {
        double r = std::round(static_cast<double>(x) * 1e4) / 1e4;
        return r == 0 ? 0.0 : r;
    };
    return fmt::format("[{}, {}, {}]", d(v.x), d(v.y), d(v.z));
}

void dumpNode(std::FILE* out, const Node& node) {
    // A user-interface node is placed by its RectLayout (its fields follow) each time the canvas is
    // laid out; until then its position is whatever the build last wrote there.
    const std::string at = node.getComponent<RectLayout>() ? "layout" : pose(node.localPosition());
    fmt::print(out, "  {} tag={} active={} at={} rot={} scale={}\n", node.path(), node.tag(),
               node.activeSelf(), at, pose(node.localEulerAngles()), pose(node.localScale()));
    for (const auto& c : node.components()) {
        const ClassInfo* info = c->classInfo();
        if (!info) continue;
        Json fields = Json::object();
        for (const ClassInfo* i = info; i; i = i->base) {
            const void* self = i->fromObject ? i->fromObject(c.get()) : nullptr;
            if (!self) continue;
            for (const FieldInfo& f : i->fields)
                if (!fields.contains(f.name)) fields[f.name] = f.read(self);
        }
        fmt::print(out, "    {} {}\n", info->name, fields.dump());
    }
    for (const auto& child : node.children())
        dumpNode(out, *child);
}

} // namespace

int SceneCheck::run(const std::string& levelsDir, const std::string& assetsDir, std::FILE* out,
                    std::FILE* errors, bool dump) {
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
        if (dump)
            for (const auto& root : scene.roots)
                dumpNode(out, *root);
        ++count;
    }
    fmt::print(out, "{} scene(s) checked\n", count);
    return 0;
}

} // namespace candy
