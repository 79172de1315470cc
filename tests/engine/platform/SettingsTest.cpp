/*
 * Pins down how settings are read, merged from a JSON file and overridden one at a time. The
 * default table is the yardstick throughout: the type of each entry decides what a getter returns
 * and which file values and overrides are accepted. Refused input returns false, explains itself
 * in the error text and leaves the values equal to the defaults. Most expectations are computed
 * from the table itself, so changing a default seldom means changing a test.
 */
#include "engine/core/Settings.hpp"

#include "ScratchDir.hpp"

#include <gtest/gtest.h>

using namespace candy;
using nlohmann::json;

TEST(Settings, GettersFallBackToTheTableDefault) {
    // Whatever the table holds: each key reads as its default, and still does after code set it
    // to a value of another type; a value of its own type is read as set.
    const json& table = Settings::defaultTable();
    // An empty table would let the loop below pass without checking anything.
    ASSERT_FALSE(table.empty());
    for (const auto& [key, value] : table.items()) {
        SCOPED_TRACE(key);
        Settings s;
        // Each fallback differs from the default on purpose: a default of 5 is read with fallback
        // 6. A result equal to the default can then only have come from the table. The lambda
        // holds s by reference, so the same read is repeated after s changes.
        auto read = [&]() -> json {
            if (value.is_boolean()) return s.getBool(key, !value.get<bool>());
            // Must be tested before is_number(), which is true for whole numbers as well.
            if (value.is_number_integer()) return s.getInt(key, value.get<int>() + 1);
            if (value.is_number()) return s.getFloat(key, value.get<float>() + 1);
            if (value.is_string()) return s.getString(key, value.get<std::string>() + "?");
            return value; // lists and objects have no getter of their own
        };
        EXPECT_EQ(read(), value);
        // Picks a value of the wrong type: a number for text settings, and text for the rest. The
        // getter must then ignore what was set and return the default again.
        s.set(key, value.is_string() ? json(12) : json("twelve"));
        EXPECT_EQ(read(), value);
        if (value.is_boolean()) {
            s.set(key, !value.get<bool>());
            EXPECT_EQ(s.getBool(key), !value.get<bool>());
        } else if (value.is_number_integer()) {
            // Adding 7, like the negation above, gives a value that differs from the default, so
            // reading it back proves that it was stored.
            s.set(key, value.get<int>() + 7);
            EXPECT_EQ(s.getInt(key), value.get<int>() + 7);
        } else if (value.is_string()) {
            s.set(key, "other");
            EXPECT_EQ(s.getString(key), "other");
        }
    }

    // Keys outside the table read as the fallback (or an empty or zero value) until set.
    Settings s;
    EXPECT_EQ(s.getString("ads.host", "fallback"), "fallback");
    EXPECT_EQ(s.getString("ads.host"), "");
    EXPECT_EQ(s.getInt("ads.retries"), 0);
    EXPECT_FALSE(s.getBool("ads.enabled"));
    s.set("ads.retries", 3);
    EXPECT_EQ(s.getInt("ads.retries", 9), 3);
    // The text replaces the 3 set before. As it is no whole number and the table has no default
    // for this key, the getter falls through to the caller's 9.
    s.set("ads.retries", "three");
    EXPECT_EQ(s.getInt("ads.retries", 9), 9);
}

TEST(Settings, FileMergesOverDefaults) {
    const auto file = test::scratchDir() / "settings.json";
    // Mixes nested objects with a dotted key. Both end up under dotted names, so "banner" inside
    // "google" inside "units" inside "ads" is read as ads.units.google.banner.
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
    EXPECT_EQ(s.getInt("window.height"),
              Settings::defaultTable().at("window.height").get<int>()); // not in the file
    EXPECT_EQ(s.getString("ads.units.google.banner"), "b-1");
    // The file holds the whole number 1, which a float getter accepts.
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
        // The case name doubles as the file name, which is why some expected mentions look like
        // "bad json.json".
        const auto file = dir / (std::string(c.name) + ".json");
        test::writeFile(file, c.content);
        Settings s;
        std::string error;
        EXPECT_FALSE(s.loadFile(file.string(), error));
        for (const std::string& mention : c.errorMentions)
            EXPECT_NE(error.find(mention), std::string::npos) << error;
        EXPECT_EQ(s.getInt("window.height"), Settings::defaultTable().at("window.height").get<int>());
        // Compares the whole table, so a change to any setting is caught, not just one to the
        // height.
        EXPECT_EQ(s.values(), Settings::defaultTable());
    }
    Settings s;
    std::string error;
    // The scratch folder was emptied at the start and no case writes this name, so the file cannot
    // exist.
    EXPECT_FALSE(s.loadFile((dir / "missing.json").string(), error));
    EXPECT_NE(error.find("missing.json"), std::string::npos);
}

TEST(Settings, OverrideReadsJsonElseText) {
    struct Case {
        const char* arg;
        const char* key;
        json expected; // null: the override is refused
    };
    // The key ends at the first equals sign, so "app.store=a=b" sets app.store to "a=b". The
    // setting's type has a say too: 123 is valid JSON but stays the text "123" for a text setting,
    // and "[1," is not valid JSON, so it is kept as text. Text for a number, a group such as ads,
    // an unknown name and a missing key are refused.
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
            // The error must quote the whole argument as typed, not just its key.
            EXPECT_NE(error.find(c.arg), std::string::npos) << error;
            EXPECT_EQ(s.values(), Settings::defaultTable());
        } else {
            // Stops here on a refusal, because at() below throws if the key is absent.
            ASSERT_TRUE(applied) << error;
            // values() is one flat object keyed by the full dotted name, so this is a single
            // lookup and not a walk through nested objects.
            EXPECT_EQ(s.values().at(c.key), c.expected);
        }
    }
}
