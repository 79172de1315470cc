#pragma once
// Top-level keys of a scene file that belong to other modules (the sky, for one). A module
// registers its key once at start-up: the builder checks the value while it builds the file (a
// bad value refuses the scene like any other), and the loader applies it when the scene
// switches in, with null when the file has no such key, so every scene starts from its own.

#include "engine/scene/TypeInfo.hpp"

#include <functional>
#include <string>
#include <string_view>

namespace candy {

class World;

struct SceneKeyHandler {
    std::function<bool(const Json& value, DecodeContext& ctx)> check;
    std::function<void(World& world, const Json& value)> apply;
};

// Kept in the class registry (the process's one table of what the program's code understands);
// registering a key twice keeps the first.
void registerSceneKey(std::string key, SceneKeyHandler handler);
const SceneKeyHandler* findSceneKey(std::string_view key);
// Calls every registered key's apply with the file's value for it (or null).
void applySceneKeys(World& world, const Json& settings);

// The level build heads every file it writes with a note of where it comes from ("generated":
// "by tools/build_levels.py from ..."). Scene, prefab and build-order files may carry it; the
// loaders read past it, refusing one that is not a string.
inline constexpr std::string_view kGeneratedKey = "generated";
inline constexpr std::string_view kGeneratedExpected = "a note of the file's sources (a string)";

} // namespace candy
