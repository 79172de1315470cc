/*
 * Checks which directory is chosen for the game's data and that it then exists. Each case sets the
 * flag, the setting and the XDG variable, resolves the directory and compares it with the expected
 * path. Environment changes are undone at the end of their scope, so cases do not leak into each
 * other or into other tests.
 */
#include "engine/platform/DataDirectory.hpp"

#include "ScratchDir.hpp"
#include "engine/core/Settings.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using namespace candy;
namespace fs = std::filesystem;

namespace {

// Sets or clears an environment variable for one scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        // The old value is copied before the variable changes, since the pointer from getenv may
        // not survive setenv or unsetenv.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // A copy would restore the variable a second time, possibly over a newer value.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    // Only the pointer is kept, so the name must outlive this object; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

} // namespace

TEST(DataDirectory, PicksFlagThenSettingThenXdgThenHomeAndCreatesIt) {
    const fs::path dir = test::scratchDir();
    const std::string home = (dir / "home").string();
    const std::string xdg = (dir / "xdg").string();
    struct Case {
        const char* name;
        std::string flag;
        std::string setting;
        std::optional<std::string> xdgDataHome;
        std::string expected;
    };
    const Case cases[] = {
        {"flag wins", (dir / "flag").string(), (dir / "setting").string(), xdg, (dir / "flag").string()},
        {"setting next", "", (dir / "setting").string(), xdg, (dir / "setting").string()},
        {"xdg data home", "", "", xdg, xdg + "/candyshop"},
        {"relative xdg is ignored", "", "", "relative/data", home + "/.local/share/candyshop"},
        {"no xdg", "", "", std::nullopt, home + "/.local/share/candyshop"},
    };
    // Keeps the cases that fall back to the home directory inside the scratch directory, away from
    // the user's real one.
    ScopedEnv homeEnv("HOME", home);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdgDataHome);
        Settings settings;
        // In the last three cases this is empty, which must count as not set and let the search go
        // on.
        settings.set("app.dataDir", c.setting);
        EXPECT_EQ(resolveDataDir(settings, c.flag), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
}
