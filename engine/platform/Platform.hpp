#pragma once
// The platform services of a running world: settings, the persistent store and the
// application services. The runner installs them; a world without them (a unit test) gets
// default settings and a store that lives in memory only.

#include "engine/core/World.hpp"
#include "engine/platform/AppServices.hpp"
#include "engine/platform/AppServicesState.hpp"
#include "engine/platform/PersistentStore.hpp"
#include "engine/platform/Settings.hpp"

#include <cstddef>
#include <memory>
#include <string>

namespace candy {

class Platform : public WorldService {
  public:
    explicit Platform(World& world) : world_(world) {}

    // Installs the services, with the store's file in `dataDir` (empty: in memory only).
    void install(Settings settings, const std::string& dataDir);

    Settings& settings();
    PersistentStore& store();
    AppServices& app();
    const std::string& dataDir() const { return dataDir_; }

  private:
    void ensure();
    World& world_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<PersistentStore> store_;
    std::unique_ptr<AppServices> app_;
    std::string dataDir_;
    AppServicesView appView_;
};

// The budget in bytes of a cache whose size the setting `key` gives in megabytes (the default
// settings' where the world has no platform service; a negative size keeps nothing).
std::size_t cacheBudget(World& world, const char* key);

} // namespace candy
