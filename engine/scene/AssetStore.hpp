#pragma once
// Keeps every asset that a scene file declared, for the whole run, so that survivors of a
// scene change (the ad kit, for one) keep the sprites and templates they point at.

#include "engine/core/Asset.hpp"
#include "engine/core/World.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace candy {

class ClassInfo;

class AssetStore : public WorldService {
  public:
    explicit AssetStore(World& world) : world_(world) {}
    // The asset stored under `key`, made fresh when there is none (or when its class differs).
    Asset* obtain(const std::string& key, const ClassInfo& info, const std::string& name);
    Asset* find(const std::string& key) const;
    // Every stored asset named `name` (its id in its scene file), by key ("file#id") in key order.
    std::vector<std::pair<std::string, Asset*>> findNamed(std::string_view name) const;
    template <class T> T* add(const std::string& key, std::unique_ptr<T> asset);
    size_t size() const { return assets_.size(); }
    // Bumped whenever a scene's build obtains or adds an asset (the renderer then uploads the
    // scene's pictures before they are first drawn).
    std::uint64_t version() const { return version_; }
    // Calls f(key, asset) for every stored asset, in key order.
    template <class F> void forEach(F&& f) const {
        for (auto& [key, asset] : assets_)
            f(key, *asset);
    }

  private:
    World& world_;
    std::map<std::string, std::unique_ptr<Asset>> assets_;
    std::uint64_t version_ = 0;
};

template <class T> T* AssetStore::add(const std::string& key, std::unique_ptr<T> asset) {
    T* raw = asset.get();
    ++version_;
    static_cast<Asset*>(raw)->world_ = &world_;
    assets_[key] = std::move(asset);
    return raw;
}

} // namespace candy
