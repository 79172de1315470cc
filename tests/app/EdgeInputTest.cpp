// Input at the very edge of what the game takes: every limit once exactly at its value (taken)
// and once just past it (refused, with the refusal's text), accepted forms beside the refused
// ones, and a bad key for every kind of record the loaders read. Each case runs the whole
// program on a small folder of files, as a player's machine would.

#include "GameRun.hpp"
#include "support/TextRepeat.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <sstream>
#include <string>
#include <vector>

using namespace candy;
using namespace candy::test;

namespace {

// One run of the program with its expected result. In these tables a refused file, script or
// argument ends with code 2, while a refusal during play, such as that of a time scale, is printed
// and still ends with 0.
struct Case {
    std::string name;
    CaseFiles files;
    std::vector<std::string> args;
    std::string fragment; // printed; "" for a run that must print no error at all
    int exitCode;
};

// The value goes in as raw JSON, so text has to bring its own quotes, as "#ff8fC8" does, while
// 2147483647 or [1, 0, 1, 0] go in as they are. The doubled braces are fmt's escape for single
// ones.
std::string sceneWithField(const std::string& component, const std::string& field, const std::string& value) {
    return fmt::format(
        R"({{"nodes": [{{"name": "A", "components": [{{"class": "{}", "fields": {{"{}": {}}}}}]}}]}})",
        component, field, value);
}

// A scene whose only field value is `lists` lists deep: with the scene's own six levels (the
// file, nodes, the node, components, the component, fields) the file nests 6 + lists deep.
CaseFiles nestedScene(size_t lists) {
    // The innermost list is empty: with lists = 2 the field reads [[]]. Both repeats need the same
    // count, or the case would test a syntax error and not the depth.
    return {kOneSceneList,
            {"levels/a.json",
             sceneWithField("ScheduledActions", "steps", repeat("[", lists) + repeat("]", lists))}};
}

// A chain of `depth` nodes, each the only child of the one before.
CaseFiles nodeChain(size_t depth) {
    // depth - 1 nodes wrap the innermost one, so 3 gives N, N, Deep. The depth has to be at least
    // 1, since 0 would wrap around in the unsigned subtraction.
    const std::string chain =
        repeat(R"({"name": "N", "children": [)", depth - 1) + R"({"name": "Deep"})" + repeat("]}", depth - 1);
    return {kOneSceneList, {"levels/a.json", R"({"nodes": [)" + chain + "]}"}};
}

// scenes.json with two scenes and the given range of levels.
std::pair<std::string, std::string> levelRange(const std::string& levels) {
    // Both entries name the same file, which gives build indices 0 and 1 with a single scene file
    // on disk. Cases use this entry in place of kOneSceneList.
    return {"levels/scenes.json", R"({"scenes": ["a.json", "a.json"], "levels": )" + levels + "}"};
}

CaseFiles withScene(const std::string& text) {
    return {kOneSceneList, {"levels/a.json", text}};
}

// The script is stored as s.play, the name that kScript passes and the expected refusals print, so
// all of them must change together.
CaseFiles withScript(const std::string& text) {
    return {kOneSceneList, kOneGoodScene, {"s.play", text}};
}

CaseFiles withSettings(const std::string& text) {
    return {kOneSceneList, kOneGoodScene, {"settings.json", text}};
}

// Settings nested `depth` objects deep (every level the group "app" again).
std::string nestedSettings(size_t depth) {
    // nestedSettings(2) gives {"app": {"app": 1}}. The number inside adds no level, so the depth
    // is exactly the count of objects.
    return repeat(R"({"app": )", depth) + "1" + repeat("}", depth);
}

// The argument lists that most cases share. {dir} stands for the folder of the case, which gets
// its number only when the test runs, so the path cannot be written out here.
const std::vector<std::string> kPlain = headlessRun();
const std::vector<std::string> kScript = headlessRun({"--script", "{dir}/s.play"});
const std::vector<std::string> kSettings = headlessRun({"--settings", "{dir}/settings.json"});

std::vector<Case> limitCases() {
    const std::string deepRefusal = "expected at most 256 levels of nested lists and objects";
    const std::string deepNodes = "nodes nested deeper than 64 levels";
    const CaseFiles twoScenes = {{"levels/scenes.json", R"({"scenes": ["a.json", "a.json"]})"},
                                 kOneGoodScene};
    // The script checks the scale in force as well as making the call. After 100 it must read 100;
    // after the refused 100.5 it must still read 1, so a value that was reported but applied
    // anyway would fail the run.
    auto timeScale = [](const std::string& scale) {
        return CaseFiles{
            kOneSceneList,
            {"levels/a.json", R"({"nodes": [{"name": "Time", "components": [{"class": "TimeControl"}]}]})"},
            {"s.play", "call Time.TimeControl.SetTimeScale " + scale +
                           "\nexpect timescale == " + (scale == "100" ? "100" : "1") + "\n"}};
    };
    // The flag picks both expectations: no error and code 0, or the full refusal and code 2.
    // 8193x8192 and 320x239 each leave the range on one side alone, so the upper width and the
    // lower height are tested apart.
    auto window = [](const std::string& size, bool taken) {
        return Case{"--window " + size,
                    {kOneSceneList, kOneGoodScene},
                    headlessRun({"--window", size}),
                    taken ? "" : "--window expects WIDTHxHEIGHT (320x240 to 8192x8192), got \"" + size + "\"",
                    taken ? 0 : 2};
    };
    // Ten references to the same camera. One VirtualCamera node is enough, since the limit counts
    // the entries of the list and not different cameras.
    std::string cameras;
    for (int i = 0; i < 10; ++i)
        cameras += std::string(i ? ", " : "") + "\"#v/VirtualCamera\"";
    const std::string tenViews =
        R"({"nodes": [{"id": "v", "name": "V", "components": [{"class": "VirtualCamera"}]},
      {"name": "M", "components": [{"class": "CameraManager", "fields": {"Cameras": [)" +
        cameras + "]}}]}]}";
    // Length 0 turns replace into an insertion in front of the first reference. The search text
    // includes the quote and the #, so it passes over the node's own id "v".
    std::string elevenViews = tenViews;
    elevenViews.replace(elevenViews.find("\"#v/"), 0, "\"#v/VirtualCamera\", ");
    // Being within a limit does not always mean code 0: a scene 256 deep and settings 16 deep are
    // read and then refused for what they hold, and the different message shows that the depth
    // passed. 250 lists and the six outer levels make 256; 251 make 257. An hour of wait-frames is
    // 3600 * 60 = 216000. The largest float is about 3.4028235e38, so 3.4028234e38 fits and
    // 3.41e38 does not. Whole numbers are tried at both ends of the signed 32-bit range.
    return {
        // At 256 levels the file is read, and its value refused for its type alone.
        {"a scene file nested exactly 256 deep", nestedScene(250), kPlain,
         "fields.steps[0]: expected a ScheduledStep object", 2},
        {"a scene file nested 257 deep", nestedScene(251), kPlain, deepRefusal, 2},
        {"a chain of exactly 64 nested nodes", nodeChain(64), kPlain, "", 0},
        {"a chain of 65 nested nodes", nodeChain(65), kPlain, deepNodes, 2},
        {"the last build index", twoScenes, headlessRun({"--scene", "1"}), "", 0},
        {"the first build index", twoScenes, headlessRun({"--scene", "0"}), "", 0},
        {"one past the last build index", twoScenes, headlessRun({"--scene", "2"}),
         "Scene 2 refused: there is no scene with this build index", 2},
        {"a build index below the first", twoScenes, headlessRun({"--scene", "-1"}),
         "--scene expects a build index, got \"-1\"", 2},
        {"the last level at the last build index",
         {levelRange(R"({"first": 0, "last": 1})"), kOneGoodScene},
         kPlain,
         "",
         0},
        {"the last level one past the last build index",
         {levelRange(R"({"first": 0, "last": 2})"), kOneGoodScene},
         kPlain,
         "scenes.json: levels.last: expected a build index from 0 to 1, got 2",
         2},
        {"a settings file nested exactly 16 deep", withSettings(nestedSettings(16)), kSettings,
         "unknown setting \"app.app", 2},
        {"a settings file nested 17 deep", withSettings(nestedSettings(17)), kSettings,
         "expected at most 16 levels of nested lists and objects", 2},
        {"wait-frames of exactly an hour", withScript("wait-frames 216000\nexpect A.name == \"A\"\n"),
         kScript, "", 0},
        {"wait-frames one past an hour", withScript("wait-frames 216001\n"), kScript,
         "s.play:1: wait-frames takes a whole number of frames from 0 to 216000, got \"216001\"", 2},
        {"a timeout of exactly an hour", withScript("until A.name == \"A\" timeout 3600\n"), kScript, "", 0},
        {"a timeout just past an hour", withScript("until A.name == \"A\" timeout 3600.001\n"), kScript,
         "s.play:1: timeout takes seconds from 0 to 3600 (an hour), got \"3600.001\"", 2},
        {"wait 0", withScript("wait 0\nexpect A.name == \"A\"\n"), kScript, "", 0},
        {"--seconds 3600", {kOneSceneList, kOneGoodScene}, headlessRun({"--seconds", "3600"}), "", 0},
        {"--seconds just past an hour",
         {kOneSceneList, kOneGoodScene},
         headlessRun({"--seconds", "3600.01"}),
         "--seconds expects seconds from 0 to 3600 (an hour), got \"3600.01\"",
         2},
        window("8192x8192", true),
        window("320x240", true),
        window("8193x8192", false),
        window("320x239", false),
        {"a time scale of exactly 100", timeScale("100"), kScript, "", 0},
        {"a time scale just past 100", timeScale("100.5"), kScript,
         "TimeControl: time scale 100.5 refused; it must be from 0 to 100", 0},
        {"the largest float in a float field",
         withScene(sceneWithField("Light", "intensity", "3.4028234e38")), kPlain, "", 0},
        {"just past the largest float", withScene(sceneWithField("Light", "intensity", "3.41e38")), kPlain,
         "fields.intensity: expected a number that fits a float (at most 3.4e38), got 3.41e+38", 2},
        {"the largest whole number",
         withScene(sceneWithField("OnLevelStart", "percentage_size", "2147483647")), kPlain, "", 0},
        {"the smallest whole number",
         withScene(sceneWithField("OnLevelStart", "percentage_size", "-2147483648")), kPlain, "", 0},
        {"one past the largest whole number",
         withScene(sceneWithField("OnLevelStart", "percentage_size", "2147483648")), kPlain,
         "fields.percentage_size: expected a whole number", 2},
        {"one below the smallest whole number",
         withScene(sceneWithField("OnLevelStart", "percentage_size", "-2147483649")), kPlain,
         "fields.percentage_size: expected a whole number", 2},
        {"colour channels of exactly 0 and 1", withScene(sceneWithField("Light", "color", "[1, 0, 1, 0]")),
         kPlain, "", 0},
        {"a colour channel just above 1", withScene(sceneWithField("Light", "color", "[1, 1.001, 0, 1]")),
         kPlain, "expected a colour [r, g, b, a] with every channel from 0 to 1, got [1,1.001,0,1]", 2},
        {"exactly ten views", withScene(tenViews), kPlain, "", 0},
        {"eleven views", withScene(elevenViews), kPlain, "Cameras: expected at most 10 views, got 11", 2},
    };
}

// The forms a refusal rule lets through, beside what it refuses.
std::vector<Case> acceptedFormCases() {
    // Hex digits may mix upper and lower case, as in #ff8fC8, but the g in #ff8fg8 is refused. An
    // enumeration takes a member's value or its exact name, so "simple" fails beside "Simple". The
    // generated key is allowed in a scene but has to hold text. Some fragments give just the start
    // of a message, which is enough for the search.
    return {
        {"a colour written #rrggbb", withScene(sceneWithField("Light", "color", "\"#ff8fC8\"")), kPlain, "",
         0},
        {"a colour written #rrggbb with a letter that is no hex digit",
         withScene(sceneWithField("Light", "color", "\"#ff8fg8\"")), kPlain,
         "fields.color: expected a colour", 2},
        {"an enumeration by its member's value", withScene(sceneWithField("Image", "type", "0")), kPlain, "",
         0},
        {"an enumeration by its member's name", withScene(sceneWithField("Image", "type", "\"Simple\"")),
         kPlain, "", 0},
        {"an enumeration name in the wrong case", withScene(sceneWithField("Image", "type", "\"simple\"")),
         kPlain, "fields.type: expected one of", 2},
        {"a known setting on the command line",
         {kOneSceneList, kOneGoodScene},
         headlessRun({"--set", "ads.fill=never"}),
         "",
         0},
        {"a scene headed with the note of the build that wrote it",
         withScene(R"({"generated": "by tools/build_levels.py", "nodes": [{"name": "A"}]})"), kPlain, "", 0},
        {"a build note that is no text", withScene(R"({"generated": 5, "nodes": []})"), kPlain,
         "a.json: generated: expected", 2},
        {"a settings file with a comment", withSettings("// the window\n{\"window\": {\"width\": 800}}"),
         kSettings, "", 0},
        {"a script whose last line has no line break", withScript("wait 1\nexpect A.name == \"A\""), kScript,
         "", 0},
    };
}

// A key that no loader knows, for every kind of record it reads.
std::vector<Case> unknownKeyCases() {
    const std::string prefabUse = R"({"nodes": [{"id": "p", "instance": "prefabs/p.json"}]})";
    // A misspelt key has to stop the run with code 2; if it were skipped, the field would quietly
    // keep its default. Where a fragment holds a path, such as nodes[0].components[0].feilds, the
    // message must also point at the exact record. The levels case keeps valid first and last
    // values, so only the extra key can be at fault.
    return {
        {"a scene's top level", withScene(R"({"nodes": [], "asets": []})"), kPlain,
         "a.json: asets: unknown key (expected nodes, templates, assets, name, sky, settings, generated)", 2},
        {"a node", withScene(R"({"nodes": [{"name": "A", "childern": []}]})"), kPlain,
         "a.json: nodes[0].childern: unknown key of a node (expected id, name, tag, active, transform, "
         "components, children, instance, set, remove)",
         2},
        {"a component",
         withScene(R"({"nodes": [{"name": "A", "components": [{"class": "Light", "feilds": {}}]}]})"), kPlain,
         "a.json: nodes[0].components[0].feilds: unknown key of a component (expected class, fields)", 2},
        {"an asset", withScene(R"({"assets": [{"id": "m", "class": "Material", "feilds": {}}]})"), kPlain,
         "a.json: assets[0].feilds: unknown key of an asset (expected id, class, fields)", 2},
        {"an asset's field",
         withScene(R"({"assets": [{"id": "m", "class": "Material", "fields": {"colour": "#ffffff"}}]})"),
         kPlain, "a.json: assets[0].fields.colour: Material has no field \"colour\"", 2},
        {"a record inside a field",
         withScene(sceneWithField("ScheduledActions", "steps", R"([{"delay": 1, "dealy": 2}])")), kPlain,
         "fields.steps[0].dealy: unknown field of ScheduledStep", 2},
        {"a call in an action list",
         withScene(sceneWithField(
             "ScheduledActions", "steps",
             R"([{"delay": 1, "actions": [{"target": "#a", "call": "SetActive", "arg": [true]}]}])")),
         kPlain, "actions[0].arg: unknown key", 2},
        {"a prefab file's top level",
         {kOneSceneList,
          {"levels/a.json", prefabUse},
          {"levels/prefabs/p.json", R"({"nodes": [{"name": "P"}], "node": []})"}},
         kPlain,
         "node: unknown key",
         2},
        {"an instance's set",
         {kOneSceneList,
          {"levels/a.json",
           R"({"nodes": [{"id": "p", "instance": "prefabs/p.json", "set": {"Light.intensty": 2}}]})"},
          {"levels/prefabs/p.json", R"({"nodes": [{"name": "P", "components": [{"class": "Light"}]}]})"}},
         kPlain,
         "Light has no field \"intensty\"",
         2},
        {"scenes.json's levels",
         {levelRange(R"({"first": 0, "last": 1, "lats": 1})"), kOneGoodScene},
         kPlain,
         "scenes.json: levels: expected only \"first\" and \"last\"",
         2},
    };
}

// A syntax error is reported on the line of its bad token, also when that token ends its line.
std::vector<Case> lineCases() {
    auto at = [](const char* name, std::string text, int line) {
        return Case{name, withScene(std::move(text)), kPlain,
                    fmt::format("a.json: line {}: expected valid JSON", line), 2};
    };
    return {
        at("a bad token that ends the first line", "{\"nodes\": [{\"name\": \"A\"}, tru\n]}", 1),
        at("a bad token that ends the second line", "{\"nodes\": [\n{\"name\": \"A\"} x\n\n]}", 2),
        at("a bad token that starts the third line", "{\"nodes\": [\n{\"name\": \"A\"}\nx]}", 3),
        at("a bad token at the end of a file without a line break", "{\"nodes\": [\n{\"name\": \"A\"}\n]} x",
           3),
        {"a script line whose bad word ends the line", withScript("wait 1\nwait soon\nwait 1\n"), kScript,
         "s.play:2: wait takes seconds from 0 to 3600 (an hour), got \"soon\"", 2},
    };
}

} // namespace

TEST(EdgeInput, EveryLimitTakesItsValueAndRefusesOnePast) {
    const auto root = scratchDir();
    int n = 0;
    std::vector<Case> cases = limitCases();
    // The other tables are appended to the limits, and a new table has to be added here as well or
    // its cases never run.
    for (auto more : {acceptedFormCases(), unknownKeyCases(), lineCases()})
        cases.insert(cases.end(), more.begin(), more.end());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A numbered folder for each case keeps the files of one, such as a settings.json or a
        // prefab, away from the next. The number goes up once per case, so folder 0 belongs to the
        // first limit case.
        const std::string dir = (root / std::to_string(n++)).string();
        GameRunResult r = runGameIn(dir, c.files, c.args);
        EXPECT_EQ(r.code, c.exitCode) << r.output.substr(0, 2000);
        if (c.fragment.empty()) {
            // The exit code alone would not show that a value was taken without complaint, since a
            // refused time scale also ends with 0.
            EXPECT_EQ(r.output.find("ERROR: "), std::string::npos) << r.output.substr(0, 2000);
        } else {
            // The case's folder is filled into the fragment before the search. The search covers
            // the whole output; the cut to 2000 characters only keeps the failure text short.
            EXPECT_NE(r.output.find(withDir(c.fragment, dir)), std::string::npos)
                << "no \"" << c.fragment.substr(0, 300) << "\" in:\n"
                << r.output.substr(0, 2000);
        }
    }
}
