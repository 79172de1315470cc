#include "engine/platform/DataDirectory.hpp"

#include "engine/core/Settings.hpp"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace candy {

namespace {

namespace fs = std::filesystem;

fs::path chooseDataDir(const Settings& settings, const std::string& override) {
    if (!override.empty()) return override;
    if (std::string configured = settings.getString("app.dataDir"); !configured.empty()) return configured;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return fs::path(xdg) / "candyshop";
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return fs::path(home) / ".local" / "share" / "candyshop";
    // No home at all (a bare service account): keep the data beside where the game was started.
    return fs::path("candyshop-data");
}

} // namespace

std::string resolveDataDir(const Settings& settings, const std::string& override) {
    const fs::path dir = chooseDataDir(settings, override);
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir.string();
}

} // namespace candy
