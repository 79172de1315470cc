#include "engine/render/SkyMaterial.hpp"

#include "engine/core/World.hpp"
#include "engine/render/Sky.hpp"
#include "engine/scene/AssetStore.hpp"
#include "engine/scene/SceneLoader.hpp"

namespace candy {

namespace {

void copyLook(const Material& from, Material& to) {
    to.color = from.color;
    to.mainTexture = from.mainTexture;
    to.mainTextureScale = from.mainTextureScale;
    to.mainTextureOffset = from.mainTextureOffset;
    to.shader = from.shader;
    to.floats = from.floats;
    to.colors = from.colors;
}

void defaultLook(Material& m) {
    m.color = {0.25f, 0.61f, 1.0f, 1};
    m.mainTexture = nullptr;
    m.mainTextureScale = {1, 1};
    m.mainTextureOffset = {0, 0};
    m.shader = ShaderKind::Sky;
    m.floats = {{"_Clouds", 1}};
    m.colors = {{"_HorizonColor", {0.85f, 0.95f, 1.0f, 1}}, {"_GroundColor", {0.62f, 0.82f, 0.48f, 1}}};
}

const Material* findNamedMaterial(World& world, const std::string& name) {
    const AssetStore* store = world.findService<AssetStore>();
    if (!store) return nullptr;
    std::string current;
    if (const SceneLoader* loader = world.findService<SceneLoader>())
        current = loader->scenePath(loader->activeSceneIndex()) + "#";
    const Material* any = nullptr;
    for (auto& [key, asset] : store->findNamed(name)) {
        auto* m = dynamic_cast<const Material*>(asset);
        if (!m) continue;
        if (!current.empty() && key.rfind(current, 0) == 0) return m;
        if (!any) any = m;
    }
    return any;
}

} // namespace

bool resolveSkyMaterial(World& world, Material& out) {
    const Sky* sky = world.findService<Sky>();
    if (!sky || !sky->hasMaterial()) return false;
    if (const Material* m = findNamedMaterial(world, sky->material()))
        copyLook(*m, out);
    else
        defaultLook(out);
    for (auto& [name, value] : sky->floats())
        out.setFloat(name, value);
    return true;
}

} // namespace candy
