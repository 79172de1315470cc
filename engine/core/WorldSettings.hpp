#pragma once
// The settings a world runs with, where every layer can read them: the platform installs the
// runner's here (Platform::install); a world where none were installed (a unit test) reads the
// built-in defaults.

#include "engine/core/Settings.hpp"
#include "engine/core/World.hpp"

#include <cstddef>

namespace candy {

class WorldSettings : public WorldService {
  public:
    explicit WorldSettings(World&) {}
    Settings& settings() { return settings_; }

  private:
    Settings settings_;
};

// The world's settings, or the built-in defaults where none were installed.
const Settings& settingsOf(const World& world);

// The budget in bytes of a cache whose size the setting `key` gives in megabytes (a negative size
// keeps nothing).
std::size_t cacheBudget(const World& world, const char* key);

} // namespace candy
