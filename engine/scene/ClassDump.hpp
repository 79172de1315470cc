#pragma once
// The class registry as JSON, for the tools that check level data against the game
// (candyshop --describe-classes): every class with its kind, base, fields (type, what level data
// must give, and the default of components and assets) and operations (argument names and types); the
// enumerations with their members; and the top-level keys of scene files that modules handle.

#include "engine/scene/TypeInfo.hpp"

namespace candy {

class World;

// Components are made on a detached node of `world` to read their defaults; nothing runs.
Json describeClassRegistry(World& world);

} // namespace candy
