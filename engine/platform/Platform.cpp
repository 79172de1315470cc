/*
 * Builds a world's settings, store and application services together. settings(), store() and
 * app() first run ensure, which installs defaults if install has not run yet. A later install
 * replaces the store and the services, so references taken from store() and app() must not be kept
 * across it.
 */
#include "engine/platform/Platform.hpp"

#include "engine/core/WorldSettings.hpp"
#include "engine/input/KeyboardAxes.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/ScriptRoots.hpp"

namespace candy {

void Platform::install(Settings settings, const std::string& dataDir) {
    dataDir_ = dataDir;
    app_.reset();
    // The old store saves and closes here, before the new one may open and read the same file.
    store_.reset();
    Settings& installed = world_.service<WorldSettings>().settings();
    installed = std::move(settings);
    installed_ = true;
    // For an empty path SQLite opens a private temporary database, gone once closed.
    store_ = std::make_unique<PersistentStore>(dataDir.empty() ? std::string() : dataDir + "/prefs.sqlite",
                                               world_.log());
    app_ = std::make_unique<AppServices>(installed, world_.log());
    appView_.app = app_.get();
    // Key bindings from the settings, with or without a window.
    std::string error;
    if (!world_.service<KeyboardAxes>().applySettings(installed, error)) world_.log().error(error);
    world_.service<ScriptRoots>().add("app", &appView_,
                                      ClassRegistry::instance().find(typeid(AppServicesView)));
}

void Platform::ensure() {
    if (installed_) return;
    Settings s = Settings::defaults();
    // A world without a window never hands addresses to a browser.
    s.set("app.openUrlInBrowser", false);
    install(std::move(s), "");
}

Settings& Platform::settings() {
    ensure();
    return world_.service<WorldSettings>().settings();
}

PersistentStore& Platform::store() {
    ensure();
    return *store_;
}

AppServices& Platform::app() {
    ensure();
    return *app_;
}

} // namespace candy
