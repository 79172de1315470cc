#pragma once
// Where the player's progress and downloaded files live.

#include <string>

namespace candy {

class Settings;

// The first of: `override` (the --data-dir flag), the app.dataDir setting, $XDG_DATA_HOME/candyshop
// (when that is an absolute path, as the XDG rules ask), ~/.local/share/candyshop. The folder is
// created; if that fails the path is still returned, and opening the store there reports it.
std::string resolveDataDir(const Settings& settings, const std::string& override);

} // namespace candy
