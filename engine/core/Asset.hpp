#pragma once
// Assets: sprites, textures, materials and other shared data that scene files declare under
// "assets" and that fields reference with "#id". They live as long as the world.

#include "engine/core/Object.hpp"

#include <string>

namespace candy {

class DecodeContext;
class World;

class Asset : public Object {
  public:
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const ClassInfo* classInfo() const override { return class_; }
    // Called once the asset's fields are set; a file-backed asset may read its header here.
    virtual void loaded(const std::string& assetRoot) { (void)assetRoot; }
    // Called after loaded(): an asset whose values do not fit together reports the first
    // problem through `ctx` and returns false, and the scene is refused.
    virtual bool validate(DecodeContext& ctx) {
        (void)ctx;
        return true;
    }
    // The world whose asset store keeps this asset (for its log); null for a stand-alone asset.
    World* world() const { return world_; }

  private:
    friend class ClassRegistry;
    friend class SceneBuilder;
    friend class AssetStore;
    std::string name_;
    World* world_ = nullptr;
    const ClassInfo* class_ = nullptr;
};

} // namespace candy
