#include "engine/platform/Settings.hpp"

#include "ScratchDir.hpp"

#include <gtest/gtest.h>

using namespace candy;
using nlohmann::json;

TEST(Settings, GettersFallBackToTheTableDefault) {
    Settings s = Settings::defaults();
    EXPECT_EQ(s.getString("app.bundleIdentifier"), "com.candyshop.builders");
    EXPECT_EQ(s.getString("app.platform"), "Android");
    EXPECT_EQ(s.getString("app.store"), "google");
    EXPECT_FALSE(s.getBool("app.developmentBuild"));
    EXPECT_TRUE(s.getBool("app.openUrlInBrowser"));
    EXPECT_EQ(s.getInt("window.width"), 1280);
    EXPECT_EQ(s.getFloat("window.height"), 720.0f);

    // A value of the wrong type set by code reads as the default; unknown keys use the fallback.
    s.set("window.width", "wide");
    EXPECT_EQ(s.getInt("window.width"), 1280);
    EXPECT_EQ(s.getInt("window.width", 5), 1280);
    EXPECT_EQ(s.getString("ads.host", "fallback"), "fallback");
    EXPECT_EQ(s.getInt("ads.retries"), 0);
    s.set("ads.retries", 3);
    EXPECT_EQ(s.getInt("ads.retries", 9), 3);
}

TEST(Settings, FileMergesOverDefaults) {
    const auto file = test::scratchDir() / "settings.json";
    test::writeFile(file, R"({
        // a comment people leave in hand-edited files
        "app": {"platform": "iOS", "developmentBuild": true},
        "window.width": 800,
        "ads": {"units": {"google": {"banner": "b-1"}}},
        "input": {"keys": {"Boom": {"I": 1}}}
    })");
    Settings s;
    std::string error;
    ASSERT_TRUE(s.loadFile(file.string(), error)) << error;
    EXPECT_EQ(s.getString("app.platform"), "iOS");
    EXPECT_TRUE(s.getBool("app.developmentBuild"));
    EXPECT_EQ(s.getInt("window.width"), 800);
    EXPECT_EQ(s.getInt("window.height"), 720);
    EXPECT_EQ(s.getString("ads.units.google.banner"), "b-1");
    EXPECT_EQ(s.getFloat("input.keys.Boom.I"), 1.0f);
}

TEST(Settings, BadFileIsRefusedWithReasonAndChangesNothing) {
    const auto dir = test::scratchDir();
    struct Case {
        const char* name;
        const char* content;
        std::vector<std::string> errorMentions;
    };
    const Case cases[] = {
        {"bad json", "{\n  \"window.height\": 600,\n  \"window.width\": ,\n}", {"bad json.json", "line 3"}},
        {"wrong type",
         R"({"window": {"height": 600, "width": "big"}})",
         {"wrong type.json", "window.width", "whole number"}},
        {"too big",
         R"({"window.height": 600, "window.width": 4294967296})",
         {"window.width", "whole number"}},
        {"bool as number",
         R"({"window.height": 600, "app.openUrlInBrowser": 1})",
         {"app.openUrlInBrowser", "true or false"}},
        {"object for a value",
         R"({"window.height": 600, "app": {"platform": {"name": "iOS"}}})",
         {"app.platform", "text"}},
        {"not an object", "[600]", {"not an object.json", "object"}},
        {"unknown key", R"({"window.height": 600, "nope": 1})", {"unknown setting \"nope\""}},
        {"unknown nested key",
         R"({"window.height": 600, "ads": {"host": "promo.example"}})",
         {"unknown setting \"ads.host\""}},
        {"a group given a value",
         R"({"window.height": 600, "window": 5})",
         {"\"window\" should be an object"}},
        {"a key family given a text",
         R"({"window.height": 600, "input": {"keys": {"Boom": {"I": "up"}}}})",
         {"\"input.keys.Boom.I\" should be a number"}},
        {"nested too deep",
         R"({"window.height": 600, "app": [[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]})",
         {"app[0][0]", "at most 16 levels"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir / (std::string(c.name) + ".json");
        test::writeFile(file, c.content);
        Settings s;
        std::string error;
        EXPECT_FALSE(s.loadFile(file.string(), error));
        for (const std::string& mention : c.errorMentions)
            EXPECT_NE(error.find(mention), std::string::npos) << error;
        EXPECT_EQ(s.getInt("window.height"), 720);
        EXPECT_EQ(s.values(), Settings::defaultTable());
    }
    Settings s;
    std::string error;
    EXPECT_FALSE(s.loadFile((dir / "missing.json").string(), error));
    EXPECT_NE(error.find("missing.json"), std::string::npos);
}

TEST(Settings, OverrideReadsJsonElseText) {
    struct Case {
        const char* arg;
        const char* key;
        json expected; // null: the override is refused
    };
    const Case cases[] = {
        {"window.width=800", "window.width", 800},
        {"app.developmentBuild=true", "app.developmentBuild", true},
        {"app.platform=iOS", "app.platform", "iOS"},
        {"app.bundleIdentifier=123", "app.bundleIdentifier", "123"},
        {"app.dataDir=", "app.dataDir", ""},
        {"app.store=a=b", "app.store", "a=b"},
        {"ads.rewardType=hello world", "ads.rewardType", "hello world"},
        {"ads.rewardType=[1,", "ads.rewardType", "[1,"},
        {"input.keys.Boom.I=-1", "input.keys.Boom.I", -1},
        {"ads.flil=never", "ads.flil", nullptr},
        {"ads.hosts=[\"a\",\"b\"]", "ads.hosts", nullptr},
        {"ads=1", "ads", nullptr},
        {"input.keys.Boom.I=up", "input.keys.Boom.I", nullptr},
        {"window.width=wide", "window.width", nullptr},
        {"app.openUrlInBrowser=1", "app.openUrlInBrowser", nullptr},
        {"no-equals-sign", "no-equals-sign", nullptr},
        {"=5", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        Settings s;
        std::string error;
        const bool applied = s.applyOverride(c.arg, error);
        if (c.expected.is_null()) {
            EXPECT_FALSE(applied);
            EXPECT_NE(error.find(c.arg), std::string::npos) << error;
            EXPECT_EQ(s.values(), Settings::defaultTable());
        } else {
            ASSERT_TRUE(applied) << error;
            EXPECT_EQ(s.values().at(c.key), c.expected);
        }
    }
}
