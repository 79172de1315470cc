#pragma once
// The platform services of a running world: settings, the persistent store and the
// application services. The runner installs them; a world without them (a unit test) gets
// default settings and a store that lives in memory only. The settings themselves live in the
// world's WorldSettings, where the layers under this one read them.

#include "engine/core/Settings.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/AppServices.hpp"
#include "engine/platform/AppServicesState.hpp"
#include "engine/platform/PersistentStore.hpp"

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
    bool installed_ = false;
    std::unique_ptr<PersistentStore> store_;
    std::unique_ptr<AppServices> app_;
    std::string dataDir_;
    AppServicesView appView_;
};

} // namespace candy
