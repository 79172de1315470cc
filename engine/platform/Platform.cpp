/*
 * Builds a world's settings, store and application services, either through install or, on first
 * use of an accessor, through ensure with defaults and no data folder. A second install replaces
 * all three objects, so references taken earlier must not be kept across it.
 */
#include "engine/platform/Platform.hpp"

#include "engine/input/KeyboardAxes.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/ScriptRoots.hpp"

#include <algorithm>

namespace candy {

void Platform::install(Settings settings, const std::string& dataDir) {
    dataDir_ = dataDir;
    // The old services go before the settings they were built from, and destroying the old store
    // commits its pending changes before a new one opens.
    app_.reset();
    store_.reset();
    settings_ = std::make_unique<Settings>(std::move(settings));
    store_ = std::make_unique<PersistentStore>(dataDir.empty() ? std::string() : dataDir + "/prefs.sqlite",
                                               world_.log());
    app_ = std::make_unique<AppServices>(*settings_, world_.log());
    appView_.app = app_.get();
    // Key bindings from the settings, with or without a window.
    std::string error;
    if (!world_.service<KeyboardAxes>().applySettings(*settings_, error)) world_.log().error(error);
    world_.service<ScriptRoots>().add("app", &appView_,
                                      ClassRegistry::instance().find(typeid(AppServicesView)));
}

void Platform::ensure() {
    if (settings_) return;
    Settings s = Settings::defaults();
    // A world without a window never hands addresses to a browser.
    s.set("app.openUrlInBrowser", false);
    install(std::move(s), "");
}

Settings& Platform::settings() {
    ensure();
    return *settings_;
}

PersistentStore& Platform::store() {
    ensure();
    return *store_;
}

AppServices& Platform::app() {
    ensure();
    return *app_;
}

std::size_t cacheBudget(World& world, const char* key) {
    Platform* platform = world.findService<Platform>();
    const int mb = platform ? platform->settings().getInt(key) : Settings::defaults().getInt(key);
    // Clamped before the cast, since a negative int would become a huge size; 64 gives 67108864
    // bytes.
    return static_cast<std::size_t>(std::max(mb, 0)) * 1024 * 1024;
}

} // namespace candy
