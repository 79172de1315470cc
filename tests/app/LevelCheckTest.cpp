// The two commands the level build checks its outputs with: the class registry as JSON
// (--describe-classes) and every scene built by the game's loader (--check-scenes).
#include "app/Registration.hpp"
#include "app/SceneCheck.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/ScratchDir.hpp"
#include "engine/scene/ClassDump.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>

using namespace candy;

namespace {

// Linear search that returns the first entry with this name, or null when there is none. The
// pointer refers into `list`, so the document must outlive it. An entry without a "name" compares
// as an empty name.
const Json* byName(const Json& list, const std::string& name) {
    for (const Json& item : list)
        if (item.value("name", "") == name) return &item;
    return nullptr;
}

// Reads the whole stream from its start, wherever the writer left off. The rewind is also what C
// requires between writing to a stream and reading from it.
std::string readAll(std::FILE* f) {
    std::string text;
    std::rewind(f);
    // `c` is an int because EOF has to stay distinct from each byte value; a char could end the
    // loop early at byte 255.
    for (int c; (c = std::fgetc(f)) != EOF;)
        text += static_cast<char>(c);
    return text;
}

} // namespace

TEST(DescribeClassesTest, ListsClassesWithFieldTypesDefaultsAndOperations) {
    registerAllClasses();
    World world;
    world.setHeadless(true);
    // The text the command prints parses back to the same document.
    const Json dump = Json::parse(describeClassRegistry(world).dump(1));
    ASSERT_TRUE(dump["classes"].is_array());

    struct Field {
        const char* cls;
        const char* field;
        const char* type;
        Json fallback; // the default a fresh object has (null: not checked)
    };
    // One row per kind of field type the dump has to spell out: a vector, a string, an action
    // list, a reference with its target class, and an integer. A null fallback leaves the default
    // unchecked.
    const Field fields[] = {
        {"RectLayout", "anchorMin", "Vector2", Json::array({0.5, 0.5})},
        {"Text", "text", "string", nullptr},
        {"Button", "onClick", "actions", nullptr},
        {"Animator", "controller", "ref<AnimatorController>", nullptr},
        {"Sprite", "file", "string", ""},
        {"checkifUnlocked", "levelno", "int", nullptr},
    };
    for (const Field& f : fields) {
        SCOPED_TRACE(std::string(f.cls) + "." + f.field);
        const Json* cls = byName(dump["classes"], f.cls);
        // A fatal check, since the next lines dereference the pointer; a class missing from the
        // dump ends the test here instead of crashing it.
        ASSERT_NE(cls, nullptr);
        const Json* field = byName((*cls)["fields"], f.field);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ((*field)["type"], f.type);
        EXPECT_TRUE((*field)["expects"].is_string());
        if (!f.fallback.is_null()) {
            EXPECT_EQ((*field)["default"], f.fallback);
        }
    }
    // Every component's "enabled" comes from its base.
    const Json* text = byName(dump["classes"], "Text");
    EXPECT_EQ((*text)["kind"], "component");
    EXPECT_EQ((*text)["base"], "Behaviour");
    EXPECT_EQ(byName(byName(dump["classes"], "Behaviour")->at("fields"), "enabled")->at("type"), "bool");

    const Json* select =
        byName(byName(dump["classes"], "LevelSelectionManager")->at("operations"), "selectedLevel");
    ASSERT_NE(select, nullptr);
    // The whole array is compared, so an extra argument, another name or another type fails as
    // well as a missing one.
    EXPECT_EQ(select->at("args"), Json::parse(R"([{"name": "buildIndex", "type": "int"}])"));
    EXPECT_NE(byName(dump["enums"], "TextAnchor"), nullptr);
}

TEST(CheckScenesTest, BuildsEverySceneAndStopsAtTheFirstThatDoesNotLoad) {
    registerAllClasses();
    const auto dir = test::scratchDir();
    // The stream is a temporary that is destroyed at the end of the statement, so the file is
    // flushed and closed before the scene check opens it.
    auto write = [&](const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; };
    write("good.json",
          R"({"nodes": [{"name": "A", "components": [{"class": "Text", "fields": {"text": "hi"}}]}]})");
    // Valid JSON with a text where the font size belongs, so the failure comes from decoding the
    // field and not from parsing the file.
    write("bad.json", "{\"nodes\": [{\"name\": \"B\",\n \"components\": [{\"class\": \"Text\", \"fields\": "
                      "{\"fontSize\": \"big\"}}]}]}");
    // The scene file itself is well formed, but the prefab it names is not written by this test,
    // so the load has to fail one level down and name the prefab.
    write("prefab_user.json", R"({"nodes": [{"name": "C", "instance": "prefabs/missing.json"}]})");

    struct Case {
        const char* scenes;
        int code;
        std::string said; // on standard error (failure) or output (success)
    };
    // The first row lists one file twice and expects a count of 2, so entries are counted, not
    // distinct files. In the second row the message names scene 1, counted from zero, although
    // scene 2 has no file either: the check stops at the first failure. The last row has a number
    // where a file name belongs and fails on the list itself.
    const Case cases[] = {
        {R"({"scenes": ["good.json", "good.json"]})", 0, "2 scene(s) checked"},
        {R"({"scenes": ["good.json", "bad.json", "missing.json"]})", 2,
         "scene 1 does not load: " + (dir / "bad.json").string() +
             ": nodes[0].components[0].fields.fontSize: expected"},
        {R"({"scenes": ["prefab_user.json"]})", 2, "prefabs/missing.json"},
        {R"({"scenes": [3]})", 2, "scenes[0]: expected a scene file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenes);
        // Opening the file for writing truncates it, so each case replaces the list of the one
        // before.
        write("scenes.json", c.scenes);
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        ASSERT_TRUE(out && err);
        EXPECT_EQ(SceneCheck::run(dir.string(), dir.string(), out, err), c.code);
        // The expected code picks the stream: the summary is looked for in the output on success,
        // the reason on standard error otherwise.
        const std::string said = readAll(c.code == 0 ? out : err);
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        std::fclose(out);
        std::fclose(err);
    }
}

TEST(CheckScenesTest, DumpShowsAPrefabInstanceWithOverridesAsTheSameWorldAsTheNodeWrittenOut) {
    registerAllClasses();
    const auto dir = test::scratchDir();
    // Opening an output file does not create its folder, so the folder has to exist before the
    // prefab is written.
    std::filesystem::create_directories(dir / "prefabs");
    auto write = [&](const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; };
    // The prefab's width of 900 and its empty message both differ from what the inline scene
    // holds, so the dumps can match only if both overrides are applied.
    write("prefabs/panel.json", R"({"nodes": [{"name": "Panel", "components": [
        {"class": "RectLayout", "fields": {"sizeDelta": [900, 150]}}],
        "children": [{"name": "Message", "components": [{"class": "Text", "fields": {"text": "", "fontSize": 44}}]}]}]})");
    write("inline.json", R"({"nodes": [{"name": "Canvas", "components": [{"class": "Canvas"}], "children": [
        {"name": "Panel", "components": [{"class": "RectLayout", "fields": {"sizeDelta": [980, 150]}}],
         "children": [{"name": "Message", "components": [{"class": "Text", "fields": {"text": "Hi!", "fontSize": 44}}]}]}]}]})");
    // A key in "set" is a component and a field, with a node path in front when the target lies
    // below the instance's root: "Message/Text.text" reaches the child.
    write("instanced.json",
          R"({"nodes": [{"name": "Canvas", "components": [{"class": "Canvas"}], "children": [
        {"name": "Panel", "instance": "prefabs/panel.json",
         "set": {"RectLayout.sizeDelta": [980, 150], "Message/Text.text": "Hi!"}}]}]})");
    auto dump = [&](const char* scene, bool withDump) {
        write("scenes.json", std::string(R"({"scenes": [")") + scene + "\"]}");
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        EXPECT_EQ(SceneCheck::run(dir.string(), dir.string(), out, err, withDump), 0) << readAll(err);
        std::string text = readAll(out);
        std::fclose(out);
        std::fclose(err);
        // The first line names the scene file, which differs between the two scenes, so it is cut
        // off before the comparison. Without a line break, npos + 1 wraps to 0 and the whole text
        // is kept.
        return text.substr(text.find('\n') + 1); // past "scene 0 loads: FILE"
    };
    const std::string inlined = dump("inline.json", true);
    // These three checks show that the dump holds node paths and field values; otherwise two dumps
    // that both lacked them would pass the comparison below.
    EXPECT_NE(inlined.find("Canvas/Panel/Message"), std::string::npos) << inlined;
    EXPECT_NE(inlined.find("\"text\":\"Hi!\""), std::string::npos) << inlined;
    EXPECT_NE(inlined.find("\"sizeDelta\":[980.0,150.0]"), std::string::npos) << inlined;
    EXPECT_EQ(dump("instanced.json", true), inlined);
    // Without --dump only the scenes are named.
    EXPECT_EQ(dump("inline.json", false), "1 scene(s) checked\n");
}
