// The settings every layer reads: the built-in defaults until the platform installs the runner's,
// then those, the same ones the platform hands out (a change through either is seen by both).

#include "engine/core/WorldSettings.hpp"
#include "engine/platform/Platform.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;

TEST(WorldSettings, LayersReadTheDefaultsUntilThePlatformInstallsTheRunnersSettings) {
    TestWorld w;
    constexpr std::size_t kMB = 1024 * 1024;
    const int fallback = Settings::defaults().getInt("scene.fileCacheMB");
    EXPECT_EQ(cacheBudget(w.world(), "scene.fileCacheMB"), static_cast<std::size_t>(fallback) * kMB);
    EXPECT_EQ(w->findService<WorldSettings>(), nullptr) << "reading the defaults installs nothing";

    Settings runner = Settings::defaults();
    runner.set("scene.fileCacheMB", fallback + 3);
    auto& platform = w->service<Platform>();
    platform.install(std::move(runner), "");
    EXPECT_EQ(cacheBudget(w.world(), "scene.fileCacheMB"), static_cast<std::size_t>(fallback + 3) * kMB);

    platform.settings().set("scene.fileCacheMB", -2);
    EXPECT_EQ(&settingsOf(w.world()), &platform.settings());
    EXPECT_EQ(cacheBudget(w.world(), "scene.fileCacheMB"), 0u) << "a negative size keeps nothing";
}
