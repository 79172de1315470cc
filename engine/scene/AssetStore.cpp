/*
 * Owns assets by key and hands out raw pointers to them, which hold until an entry is replaced or
 * the store goes.
 */
#include "engine/scene/AssetStore.hpp"

#include "engine/scene/ClassRegistry.hpp"

namespace candy {

Asset* AssetStore::obtain(const std::string& key, const ClassInfo& info, const std::string& name) {
    ++version_;
    auto it = assets_.find(key);
    // Reuse needs exactly the same class and keeps the name already set. On a mismatch the
    // assignment below destroys the old asset, ending pointers to it.
    if (it != assets_.end() && it->second->classInfo() == &info) return it->second.get();
    auto asset = info.createAsset();
    asset->setName(name);
    asset->world_ = &world_;
    ClassRegistry::setClassOf(*asset, info);
    Asset* raw = asset.get();
    assets_[key] = std::move(asset);
    return raw;
}

Asset* AssetStore::find(const std::string& key) const {
    auto it = assets_.find(key);
    return it == assets_.end() ? nullptr : it->second.get();
}

std::vector<std::pair<std::string, Asset*>> AssetStore::findNamed(std::string_view name) const {
    std::vector<std::pair<std::string, Asset*>> out;
    for (auto& [key, asset] : assets_)
        if (asset->name() == name) out.emplace_back(key, asset.get());
    return out;
}

} // namespace candy
