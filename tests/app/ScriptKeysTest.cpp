// Without a window, a play script's keys reach the named axes, with the bindings of the settings.

#include "app/PlayScript.hpp"
#include "app/ScriptRunner.hpp"
#include "engine/core/Input.hpp"
#include "engine/platform/Platform.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;

namespace {

// Parses the text and runs it to its end, returning the runner's code. The runner steps the world
// through `frame`, and whatever it reports fails the test. The runner is new on each call but the
// world is not, so a key left down by one script is still down in the next.
int runScript(TestWorld& w, const std::string& text) {
    PlayScript script;
    std::string error;
    EXPECT_TRUE(PlayScript::parse(text, "keys.play", script, error)) << error;
    ScriptHost host;
    host.world = &w.world();
    host.frame = [&] { w.frames(1); };
    host.log = std::make_shared<MemoryLogSink>();
    host.report = [](const std::string& text) { ADD_FAILURE() << text; };
    return ScriptRunner(host).run(script);
}

} // namespace

TEST(ScriptKeys, KeysDriveNamedAxesHeadlessWithTheSettingsBindings) {
    TestWorld w;
    Settings settings = Settings::defaults();
    std::string error;
    // The axis and the key are part of the setting's name and the number is what the axis reads
    // while the key is held. Both overrides have to be in place before the settings are installed.
    ASSERT_TRUE(settings.applyOverride("input.keys.Boom.I=1", error)) << error;
    ASSERT_TRUE(settings.applyOverride("input.keys.Boom.K=-0.5", error)) << error;
    w->service<Platform>().install(settings, "");
    Input& in = w->input();

    ASSERT_EQ(runScript(w, "key Left down\nkey I down"), 0);
    EXPECT_EQ(in.axis("Horizontal"), -1);
    EXPECT_EQ(in.axis("Boom"), 1);
    ASSERT_EQ(runScript(w, "key I up\nkey K down\nkey Left up"), 0);
    EXPECT_EQ(in.axis("Boom"), -0.5f);
    EXPECT_EQ(in.axis("Horizontal"), 0);
}

TEST(ScriptKeys, ABadKeySettingIsReportedWhenTheSettingsAreInstalled) {
    TestWorld w;
    Settings settings = Settings::defaults();
    std::string error;
    // The override is accepted although its name has no key part; the complaint comes at the
    // install.
    ASSERT_TRUE(settings.applyOverride("input.keys.Boom=1", error)) << error;
    w->service<Platform>().install(settings, "");
    EXPECT_TRUE(
        w.log().contains("Setting \"input.keys.Boom\" should be input.keys.<Axis>.<Key> with a number"));
}
