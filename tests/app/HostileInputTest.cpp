// Hostile input, crafted: every case is a small folder of files (scenes, settings, a play
// script) and a command line, run through the whole program as a player's machine would run
// it. Each must be refused with a clear line (or, mid-game, keep the old scene), end with its
// exit code, and never print an unbounded line, whatever the files hold.

#include "GameRun.hpp"
#include "engine/platform/ScratchDir.hpp"
#include "support/TextRepeat.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace candy;
using candy::test::repeat;

namespace {

// A field value nested `depth` lists deep.
std::string nestedLists(size_t depth) {
    // Depth 3 gives "[[[]]]". The brackets balance, so the text is well-formed JSON and a refusal
    // must come from its depth, not from a syntax error.
    return repeat("[", depth) + repeat("]", depth);
}

// A chain of `depth` nodes, each the only child of the one before.
std::string nodeChain(size_t depth) {
    // Depth 2 gives one node whose children list holds a bare leaf. The depth must be at least 1,
    // since depth - 1 is unsigned and would wrap round at 0. Each extra node adds two levels to
    // the file, its object and its children list. A chain of 100 in a scene thus reaches 2 + 99 *
    // 2 + 1 = 201 levels, under the file's limit of 256 but over the 64 allowed for nodes. A chain
    // of 20,000 breaks the file's limit.
    return repeat(R"({"name": "N", "children": [)", depth - 1) + R"({"name": "N"})" + repeat("]}", depth - 1);
}

// The three arguments are pasted into the JSON unescaped, and the value also unquoted. That lets a
// case pass 1e999 or a deep list as it is, but a string value must bring its own quotes, as the
// case of 100,000 x's does. The field ends up at nodes[0].components[0].fields, the path that
// several expected messages name.
std::string sceneWithField(const std::string& component, const std::string& field, const std::string& value) {
    // Each raw string ends at the first )" in it, so the quote just before that belongs to the
    // JSON and opens the class or field name. The closing run ends, in order, the fields, the
    // component, the component list, the node, the node list and the file.
    return R"({"nodes": [{"name": "A", "components": [{"class": ")" + component + R"(", "fields": {")" +
           field + "\": " + value + "}}]}]}";
}

// The tables fill this by position, so the order of the members matters: a new one belongs at the
// end with a default, or the existing rows shift.
struct Case {
    // Shown in failure messages; the case's folder is named by its place in the table instead, so
    // a name may hold spaces and slashes.
    std::string name;
    // "{dir}" is replaced in the text but not in the path, which is already taken as relative to
    // the case's folder. Parent folders are made as needed.
    std::vector<std::pair<std::string, std::string>> files; // under the case's folder; "{dir}" is replaced
    std::vector<std::string> args;                          // after the program's name; "{dir}" is replaced
    // Matched as a substring, after "{dir}" in it is replaced too, so it may start or stop in the
    // middle of a line.
    std::string fragment;                                   // printed (standard output or error)
    // 2 where the input is refused outright, and 0 where the run reports the refusal and carries
    // on to its end. A command line that fails to parse gives Game::kBadInput, which these tables
    // write as 2.
    int exitCode;
    // The program runs either way; what is skipped is the checking of its result, and that just
    // when the output says it cannot draw a screenshot.
    bool draws = false;    // needs offscreen OpenGL (skipped where there is none)
    // A row that sets this must also spell out the false for draws before it, because members are
    // filled by position.
    std::string fifo = ""; // a FIFO made at this path under the case's folder, if any
};

// A scene folder with one good scene: scenes.json and a.json.
const std::pair<std::string, std::string> kScenes{"levels/scenes.json", R"({"scenes": ["a.json"]})"};
// Also used by the cases about settings, scripts and flags, so that the scene gives no reason of
// its own for a refusal.
const std::pair<std::string, std::string> kGoodScene{"levels/a.json", R"({"nodes": [{"name": "A"}]})"};
// The levels and the data folder both lie under the case's own folder, so one case does not find
// the files of another.
const std::vector<std::string> kHeadless = {
    "--headless", "--levels", "{dir}/levels", "--data-dir", "{dir}/data", "--seconds", "0"};

// The extra words go after the common ones. A case that tests --seconds therefore gives the flag a
// second time, after the "--seconds 0" already there.
std::vector<std::string> headlessWith(std::vector<std::string> more) {
    std::vector<std::string> args = kHeadless;
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Faults in scenes.json and in the scenes it lists. Two number limits are tested apart: 1e999 is
// too large even for a double, while 1e39 fits a double but not a float, whose largest value is
// about 3.4e38. All rows end with 2 except the scene loaded mid-game, where the script itself
// expects scene 0 to be still on show and the run ends with 0.
std::vector<Case> sceneCases() {
    // The same path as in kGoodScene and the one scene that kScenes lists, so a case that writes
    // its own text here has it loaded as build index 0.
    const std::string scene = "levels/a.json";
    // In the mid-game case the list order gives the build indices: menu 0, a 1, loading 2, bad 3.
    // The script selects 3, waits until the loading scene 2 is reached, then gives the load 8
    // seconds to be refused. For the huge names and values the fragment checks how the message
    // begins, and the line limit in runCases catches one quoted in full.
    return {
        {"a number outside the range of a double in a field",
         {kScenes, {scene, sceneWithField("ScheduledActions", "steps", R"([{"delay": 1e999}])")}},
         kHeadless,
         "a.json: nodes[0].components[0].fields.steps[0].delay: expected a number within the range of a "
         "double, got 1e999",
         2},
        {"a number outside the range of a double in scenes.json",
         {{"levels/scenes.json", R"({"scenes": ["a.json", -1e999]})"}, kGoodScene},
         kHeadless,
         "scenes.json: scenes[1]: expected a number within the range of a double, got -1e999",
         2},
        {"a number outside the range of a double in a scene loaded mid-game keeps the old scene",
         {{"levels/scenes.json", R"({"scenes": ["menu.json", "a.json", "loading.json", "bad.json"]})"},
          {"levels/menu.json",
           R"({"nodes": [{"name": "Menu", "components": [{"class": "LevelSelectionManager"}]}]})"},
          kGoodScene,
          {"levels/loading.json",
           R"({"nodes": [{"name": "Loading", "components": [{"class": "AsyncLevelLoad"}]}]})"},
          {"levels/bad.json", R"({"nodes": [{"name": "B", "transform": {"position": [0, 1e999, 0]}}]})"},
          {"go.play", "call @LevelSelectionManager.selectedLevel 3\nuntil scene == 2 timeout 1\nwait 8\n"
                      "expect scene == 0\n"}},
         headlessWith({"--script", "{dir}/go.play"}),
         "Scene 3 refused: {dir}/levels/bad.json: nodes[0].transform.position[1]: expected a number within "
         "the "
         "range of a double, got 1e999",
         0},
        {"a field value nested 70,000 lists deep",
         {kScenes, {scene, sceneWithField("ScheduledActions", "steps", nestedLists(70000))}},
         kHeadless,
         "[0][0][0]: expected at most 256 levels of nested lists and objects",
         2},
        {"a chain of 20,000 nested nodes",
         {kScenes, {scene, R"({"nodes": [)" + nodeChain(20000) + "]}"}},
         kHeadless,
         "expected at most 256 levels of nested lists and objects",
         2},
        {"a chain of 100 nested nodes (within the file's nesting limit)",
         {kScenes, {scene, R"({"nodes": [)" + nodeChain(100) + "]}"}},
         kHeadless,
         ".children[0].children[0]: nodes nested deeper than 64 levels",
         2},
        {"a huge value of the wrong type is quoted as a short excerpt",
         {kScenes, {scene, sceneWithField("ScheduledActions", "steps", "\"" + repeat("x", 100000) + "\"")}},
         kHeadless,
         "fields.steps: expected a list of a ScheduledStep object, got \"" + repeat("x", 56) + "...",
         2},
        {"a huge unknown field name is quoted as a short excerpt",
         {kScenes, {scene, sceneWithField("ScheduledActions", repeat("y", 100000), "1")}},
         kHeadless,
         "ScheduledActions has no field \"yyyy",
         2},
        {"1e39 in a float field",
         {kScenes, {scene, sceneWithField("Light", "intensity", "1e39")}},
         kHeadless,
         "fields.intensity: expected a number that fits a float (at most 3.4e38), got 1e+39",
         2},
        {"1e39 in a vector",
         {kScenes, {scene, R"({"nodes": [{"name": "A", "transform": {"scale": [1, 1e39, 1]}}]})"}},
         kHeadless,
         "a.json: nodes[0].transform.scale: expected a vector [x, y, z], got [1,1e+39,1]",
         2},
        {"a colour channel above 1",
         {kScenes, {scene, sceneWithField("Light", "color", "[1, 2, 0, 1]")}},
         kHeadless,
         "fields.color: expected a colour [r, g, b, a] with every channel from 0 to 1, got [1,2,0,1]",
         2},
        {"a colour channel below 0",
         {kScenes, {scene, sceneWithField("Light", "color", "[1, 0, -0.5]")}},
         kHeadless,
         "got [1,0,-0.5]",
         2},
        {"a sprite whose picture file is missing",
         {kScenes,
          {scene,
           R"({"assets": [{"id": "s", "class": "Sprite", "fields": {"file": "sprites/not-there.png"}}]})"}},
         kHeadless,
         "a.json: assets[0].fields: cannot read the picture",
         2},
        {"an unknown top-level key in scenes.json",
         {{"levels/scenes.json", R"({"scenes": ["a.json"], "levles": [1]})"}, kGoodScene},
         kHeadless,
         "scenes.json: levles: unknown key (expected scenes, levels, finale, generated)",
         2},
        {"a build note in scenes.json that is not a string",
         {{"levels/scenes.json", R"({"generated": true, "scenes": ["a.json"]})"}, kGoodScene},
         kHeadless,
         "scenes.json: generated: expected a note of the file's sources (a string), got true",
         2},
        {"an enumeration value that names no member",
         {kScenes, {scene, sceneWithField("Image", "type", "99")}},
         kHeadless,
         "fields.type: expected one of",
         2},
    };
}

// The same kinds of fault come in by two ways, a settings file and --set on the command line.
// Range cases sit just outside or well outside the limits, such as 0 where 1 is the least, and the
// message must name the key and the range.
std::vector<Case> settingsCases() {
    // Writing settings.json is not enough to have it used: the cases built with this also pass
    // useFile, which names the file on the command line.
    auto withSettings = [](std::string text) {
        return std::vector<std::pair<std::string, std::string>>{kScenes, kGoodScene, {"settings.json", text}};
    };
    const std::vector<std::string> useFile = headlessWith({"--settings", "{dir}/settings.json"});
    // Settings files have a much lower nesting limit than scenes, 16 levels against 256. The
    // 100,000 deep file is well-formed, each "app" object holding the next and the innermost
    // holding 1, so depth is its one fault.
    return {
        {"a misspelt key on the command line",
         {kScenes, kGoodScene},
         headlessWith({"--set", "ads.flil=never"}),
         "Setting ads.flil=never: unknown setting \"ads.flil\" (expected a known key; did you mean "
         "\"ads.fill\"?)",
         2},
        {"an unknown key in a settings file", withSettings(R"({"nope": 1})"), useFile,
         "settings.json: unknown setting \"nope\"", 2},
        {"a value of the wrong type for a known key", withSettings(R"({"window": {"width": "big"}})"),
         useFile, "\"window.width\" should be a whole number that fits in 32 bits, not \"big\"", 2},
        {"a group of settings given a value",
         {kScenes, kGoodScene},
         headlessWith({"--set", "window=5"}),
         "\"window\" should be an object of the settings under it, not 5",
         2},
        {"a settings file nested 100,000 deep",
         withSettings(repeat(R"({"app": )", 100000) + "1" + repeat("}", 100000)), useFile,
         "expected at most 16 levels of nested lists and objects", 2},
        {"a number outside the range of a double in a settings file",
         withSettings(R"({"window": {"width": 1e999}})"), useFile,
         "settings.json: window.width: expected a number within the range of a double, got 1e999", 2},
        // Values outside their sane ranges.
        {"a negative window width on the command line",
         {kScenes, kGoodScene},
         headlessWith({"--set", "window.width=-5"}),
         "Setting window.width=-5: \"window.width\" should be from 1 to 16384, not -5",
         2},
        {"a music volume of 2",
         {kScenes, kGoodScene},
         headlessWith({"--set", "audio.music=2"}),
         "\"audio.music\" should be from 0 to 1, not 2",
         2},
        {"a negative voice volume in a settings file", withSettings(R"({"audio": {"voice": -0.5}})"), useFile,
         "\"audio.voice\" should be from 0 to 1, not -0.5", 2},
        {"a frame count of a billion",
         {kScenes, kGoodScene},
         headlessWith({"--set", "ads.loadFrames=1000000000"}),
         "\"ads.loadFrames\" should be from 0 to 216000",
         2},
        {"a picture side of zero",
         {kScenes, kGoodScene},
         headlessWith({"--set", "http.maxPictureSide=0"}),
         "\"http.maxPictureSide\" should be from 1 to 4096, not 0",
         2},
        {"a key's axis value of 50",
         {kScenes, kGoodScene},
         headlessWith({"--set", "input.keys.Rope.N=50"}),
         "\"input.keys.Rope.N\" should be a number from -1 to 1",
         2},
    };
}

// Files named on the command line that are no regular files, or too large: refused with one line
// before anything is read from them, exit 2.
std::vector<Case> commandLineFileCases() {
    // 17,825,792 bytes, just over the 16 MB limit. The contents are neither JSON nor a useful
    // script, but the expected message is about the size, so the size must be checked before any
    // parsing.
    const std::string huge(17 * 1024 * 1024, '#');
    // Reading /dev/zero never reaches an end, and opening a FIFO to read normally blocks until
    // something writes to it, so a program that tried either would hang the test instead of
    // failing it. The hexadecimal and infinite values are ones that C's strtod accepts, 0x10 being
    // 16, so they must be refused by a stricter rule. The screenshot row leaves out --headless on
    // purpose of its path: the bad settings file must stop it before any drawing, hence no draws
    // flag.
    return {
        {"--settings naming a folder",
         {kScenes, kGoodScene},
         headlessWith({"--settings", "{dir}/levels"}),
         "Cannot read settings file {dir}/levels: is a folder, not a file",
         2},
        {"--settings naming /dev/zero",
         {kScenes, kGoodScene},
         headlessWith({"--settings", "/dev/zero"}),
         "Cannot read settings file /dev/zero: is a device, not a file",
         2},
        {"--settings naming a FIFO",
         {kScenes, kGoodScene},
         headlessWith({"--settings", "{dir}/fifo"}),
         "Cannot read settings file {dir}/fifo: is a pipe (FIFO), not a file",
         2,
         false,
         "fifo"},
        {"--settings naming a file of 17 MB",
         {kScenes, kGoodScene, {"big.json", huge}},
         headlessWith({"--settings", "{dir}/big.json"}),
         "big.json: is larger than 16 MB",
         2},
        {"--script naming a folder",
         {kScenes, kGoodScene},
         headlessWith({"--script", "{dir}/levels"}),
         "{dir}/levels: cannot read the play script: is a folder, not a file",
         2},
        {"--script naming /dev/zero",
         {kScenes, kGoodScene},
         headlessWith({"--script", "/dev/zero"}),
         "/dev/zero: cannot read the play script: is a device, not a file",
         2},
        {"--script naming a FIFO",
         {kScenes, kGoodScene},
         headlessWith({"--script", "{dir}/fifo"}),
         "cannot read the play script: is a pipe (FIFO), not a file",
         2,
         false,
         "fifo"},
        {"--script naming a file of 17 MB",
         {kScenes, kGoodScene, {"big.play", huge}},
         headlessWith({"--script", "{dir}/big.play"}),
         "big.play: cannot read the play script: is larger than 16 MB",
         2},
        {"--script naming no file",
         {kScenes, kGoodScene},
         headlessWith({"--script", "{dir}/none.play"}),
         "none.play: cannot read the play script: No such file or directory",
         2},
        // A screenshot run refused before its display opens ends its driver worker too.
        {"a refused screenshot run",
         {kScenes, kGoodScene},
         {"--levels", "{dir}/levels", "--data-dir", "{dir}/data", "--settings", "{dir}/levels",
          "--screenshot", "{dir}/x.png"},
         "Cannot read settings file {dir}/levels: is a folder, not a file",
         2},
        {"--scene in hexadecimal",
         {kScenes, kGoodScene},
         headlessWith({"--scene", "0x3"}),
         "--scene expects a build index, got \"0x3\"",
         2},
        {"--seconds in hexadecimal",
         {kScenes, kGoodScene},
         headlessWith({"--seconds", "0x10"}),
         "--seconds expects seconds from 0 to 3600 (an hour), got \"0x10\"",
         2},
        {"--seconds as infinity",
         {kScenes, kGoodScene},
         headlessWith({"--seconds", "inf"}),
         "--seconds expects seconds from 0 to 3600 (an hour), got \"inf\"",
         2},
        {"--window in hexadecimal",
         {kScenes, kGoodScene},
         headlessWith({"--window", "0x500x0x400"}),
         "--window expects WIDTHxHEIGHT",
         2},
    };
}

// Faults in play scripts, bad flag values and outputs that cannot be written. The bad script lines
// stand second, after a valid one, so that "s.play:2" also proves the line count.
std::vector<Case> scriptAndCommandLineCases() {
    auto script = [](std::string text) {
        return std::vector<std::pair<std::string, std::string>>{
            kScenes, kGoodScene, {"s.play", std::move(text)}};
    };
    // The file name must match the one that the script helper writes.
    const std::vector<std::string> run = headlessWith({"--script", "{dir}/s.play"});
    // The byte 0xff occurs nowhere in valid UTF-8. In the scripts below, a hex digit straight
    // after \xff would be read as part of the same escape, so keep a quote or another character
    // there.
    const std::string notUtf8 = "s.play:2: a quoted text holds a byte that is not UTF-8 (0xff)";
    // A command line with a bad value, refused before anything runs.
    auto flag = [](std::vector<std::string> more, std::string fragment) {
        // The case is named after its first two words, such as "--seconds -1", so the list needs
        // at least two.
        return Case{
            more[0] + " " + more[1], {kScenes, kGoodScene}, headlessWith(more), std::move(fragment), 2};
    };
    // The refused time scale is an error inside a running game, so that run still ends with 0,
    // while a script that does not parse ends with 2. /dev/full can be opened but fails every
    // write with "No space left on device", which tests the write itself; the path under
    // no-such-folder fails earlier, as nothing creates that folder.
    return {
        {"a byte that is not UTF-8 in expect-log", script("wait 1\nexpect-log \"\xff\"\n"), run, notUtf8, 2},
        {"a byte that is not UTF-8 in until-log", script("wait 1\nuntil-log \"a\xff\" timeout 1\n"), run,
         notUtf8, 2},
        {"a byte that is not UTF-8 in a comparison", script("wait 1\nexpect A.name == \"\xff\"\n"), run,
         notUtf8, 2},
        {"a byte that is not UTF-8 set into a field, then dumped",
         script("wait 1\nset A.name \"\xff\"\ndump A.name\n"), run, notUtf8, 2},
        {"a time scale so large that one frame would never end",
         {kScenes,
          {"levels/a.json", R"({"nodes": [{"name": "Time", "components": [{"class": "TimeControl"}]}]})"},
          {"s.play", "call Time.TimeControl.SetTimeScale 99999999999\nwait 1\n"}},
         run,
         "TimeControl: time scale 100000000000 refused; it must be from 0 to 100",
         0},
        {"wait nan", script("log \"x\"\nwait nan\n"), run, "s.play:2: wait takes seconds from 0 to 3600", 2},
        {"wait 1e10", script("log \"x\"\nwait 1e10\n"), run, "s.play:2: wait takes seconds from 0 to 3600",
         2},
        {"wait-frames 1e10", script("log \"x\"\nwait-frames 1e10\n"), run,
         "s.play:2: wait-frames takes a whole number of frames from 0 to 216000", 2},
        flag({"--seconds", "-1"}, "--seconds expects seconds from 0 to 3600 (an hour), got \"-1\""),
        flag({"--seconds", "nan"}, "--seconds expects seconds from 0 to 3600 (an hour), got \"nan\""),
        flag({"--seconds", "1e999"}, "--seconds expects seconds from 0 to 3600 (an hour), got \"1e999\""),
        flag({"--scene", "1e999"}, "--scene expects a build index, got \"1e999\""),
        flag({"--window", "99999999999x2"}, "--window expects WIDTHxHEIGHT"),
        {"a screenshot that cannot be written",
         {kScenes, kGoodScene},
         {"--levels", "{dir}/levels", "--data-dir", "{dir}/data", "--screenshot", "/dev/full", "--after",
          "0"},
         "could not write /dev/full: No space left on device",
         2,
         true},
        flag({"--audio-out", "{dir}/no-such-folder/mix.wav"}, "no-such-folder/mix.wav"),
        {"a sound recording that cannot be written",
         {kScenes, kGoodScene},
         headlessWith({"--seconds", "1", "--audio-out", "/dev/full"}),
         "cannot write the sound to /dev/full",
         2},
    };
}

// Runs the cases one after another in this process, with a new Game for each that gets past its
// command line. A failed check is reported and the loop goes on to the next case.
void runCases(const std::vector<Case>& cases) {
    const auto root = test::scratchDir();
    int n = 0;
    for (const Case& c : cases) {
        // Numbered folders keep the cases apart, and this full path is what replaces "{dir}" in
        // files, arguments and expected text.
        const std::string dir = (root / std::to_string(n++)).string();
        std::filesystem::create_directories(dir);
        // The FIFO must exist before the run starts, and its folder before that, since mkfifo
        // makes no parents. A failure here is an ASSERT, which leaves the function and so drops
        // the remaining cases as well.
        if (!c.fifo.empty()) {
            ASSERT_EQ(::mkfifo((dir + "/" + c.fifo).c_str(), 0600), 0) << c.name;
        }
        const test::GameRunResult r = test::runGameIn(dir, c.files, c.args);
        // The draws condition comes first so that a case not marked as drawing still fails its
        // checks if it prints this text.
        if (c.draws && r.output.find("cannot draw a screenshot") != std::string::npos) continue; // no OpenGL
        // The output is cut to 2,000 characters in the failure message, as a failing case may have
        // printed a huge value.
        EXPECT_EQ(r.code, c.exitCode) << c.name << "\n" << r.output.substr(0, 2000);
        EXPECT_NE(r.output.find(test::withDir(c.fragment, dir)), std::string::npos)
            << c.name << ": no \"" << test::withDir(c.fragment, dir).substr(0, 300) << "\" in:\n"
            << r.output.substr(0, 2000);
        // Applies to all the output, not just the line with the fragment. A line of 1,500
        // characters already fails, so a 100,000 character name echoed in full cannot pass.
        std::istringstream lines(r.output);
        for (std::string line; std::getline(lines, line);)
            EXPECT_LT(line.size(), 1500u) << c.name << ": an unbounded line: " << line.substr(0, 200);
    }
}

} // namespace

// One table of every crafted case: scene files, settings, play scripts and command lines.
TEST(HostileInput, CraftedInputIsRefusedWithAClearLineAndItsExitCode) {
    // The scene cases come first and the other tables follow in the order of the loop, which also
    // fixes the numbers of their folders.
    std::vector<Case> cases = sceneCases();
    for (auto more : {settingsCases(), scriptAndCommandLineCases(), commandLineFileCases()})
        cases.insert(cases.end(), more.begin(), more.end());
    runCases(cases);
}
