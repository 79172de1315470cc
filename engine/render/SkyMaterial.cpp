/*
 * Turns the world's Sky service into a material ready to draw. The service's material name is
 * searched among the stored assets, through a SkyLookup when the caller passes one, and the match
 * is copied into the caller's material. The Sky's floats are then set on that copy, so the stored
 * asset keeps its own values.
 */
#include "engine/render/SkyMaterial.hpp"

#include "engine/core/World.hpp"
#include "engine/render/Sky.hpp"
#include "engine/scene/AssetStore.hpp"
#include "engine/scene/SceneLoader.hpp"

namespace candy {

namespace {

// The float and colour tables are assigned whole, so entries left in a reused target from an
// earlier frame do not survive.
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
    const Material* found = nullptr;
    const Material* any = nullptr;
    store->forEach([&](const std::string& key, Asset& asset) {
        if (found || asset.name() != name) return;
        auto* m = dynamic_cast<const Material*>(&asset);
        if (!m) return;
        // The '#' at the end of the prefix keeps similar scene paths apart: "a#" accepts the key
        // "a#sky" but not "ab#sky".
        if (!current.empty() && key.rfind(current, 0) == 0) found = m;
        if (!any) any = m;
    });
    return found ? found : any;
}

const Material* lookUp(World& world, const std::string& name, SkyLookup* lookup) {
    if (!lookup) return findNamedMaterial(world, name);
    const AssetStore* store = world.findService<AssetStore>();
    const SceneLoader* loader = world.findService<SceneLoader>();
    const std::uint64_t version = store ? store->version() : 0;
    const int scene = loader ? loader->activeSceneIndex() : -1;
    // A fresh SkyLookup holds version ~0 and scene -2, unlike the fallbacks 0 and -1 above, so its
    // first use searches. A null result is kept as well, which spares a missing name a search on
    // each frame.
    if (lookup->assetsVersion != version || lookup->scene != scene || lookup->name != name) {
        lookup->material = findNamedMaterial(world, name);
        lookup->assetsVersion = version;
        lookup->scene = scene;
        lookup->name = name;
    }
    return lookup->material;
}

} // namespace

void skyLookOf(const Material& asset, Material& out) {
    copyLook(asset, out);
}

bool resolveSkyMaterial(World& world, Material& out, SkyLookup* lookup) {
    const Sky* sky = world.findService<Sky>();
    if (!sky || !sky->hasMaterial()) return false;
    if (const Material* m = lookUp(world, sky->material(), lookup))
        copyLook(*m, out);
    else
        defaultLook(out);
    // Must come after the copy, which would otherwise replace these values.
    for (auto& [name, value] : sky->floats())
        out.setFloat(name, value);
    return true;
}

} // namespace candy
