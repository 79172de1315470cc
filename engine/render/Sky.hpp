#pragma once
// The scene's sky: the material it is drawn with and that material's float parameters, which
// game code may set (the level's notification panel turns the sky through "_Rotation"). This is
// the scene side only, with no GL: the renderer reads the material name and parameters when it
// draws the sky. A scene file names its sky at the top level:
//
//   "sky": {"material": "CandySky", "floats": {"_Rotation": 0, "_Exposure": 1.2}}
//   "sky": "CandySky"                      (a material with no parameters set)
//
// A scene without "sky" has no sky material, and setting its parameters does nothing.

#include "engine/core/World.hpp"
#include "engine/scene/TypeInfo.hpp"

#include <map>
#include <string>
#include <string_view>

namespace candy {

class Sky : public WorldService {
  public:
    explicit Sky(World&) {}

    bool hasMaterial() const { return !material_.empty(); }
    const std::string& material() const { return material_; }
    // Ignored while the scene has no sky material.
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name, float fallback = 0) const;
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }

    void configure(std::string material, std::map<std::string, float, std::less<>> floats = {});
    void clear() { configure({}); }

    // The scene file's "sky" value: checked when the file is built, applied when it switches in.
    static bool checkSceneValue(const Json& value, DecodeContext& ctx);
    void applySceneValue(const Json& value);

  private:
    std::string material_;
    std::map<std::string, float, std::less<>> floats_;
};

// Makes scene files' "sky" key configure the Sky (called by registerRenderClasses).
void registerSkySceneKey();

} // namespace candy
