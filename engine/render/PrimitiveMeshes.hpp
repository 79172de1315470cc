#pragma once
// The built-in meshes that renderers name instead of a mesh asset, made once per world:
// "box" (1 m cube), "roundedBox" (1 m cube, its edges rounded by 0.1 m), "sphere" (1 m across),
// "cylinder" and "capsule" (1 m across, 2 m tall), "torus" (1 m across, 0.4 m thick, lying flat),
// "plane" (10 m square on the ground, facing up) and "quad" (1 m square facing -z). Other sizes,
// roundings and lathe profiles are mesh assets (see Mesh.hpp).

#include "engine/core/World.hpp"
#include "engine/render/Mesh.hpp"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace candy {

class PrimitiveMeshes : public WorldService {
  public:
    explicit PrimitiveMeshes(World&) {}
    static bool known(std::string_view name);
    // The mesh of that name, or null for an unknown name.
    Mesh* get(std::string_view name);

  private:
    std::map<std::string, std::unique_ptr<Mesh>, std::less<>> meshes_;
};

} // namespace candy
