/*
 * Loads scenes from real files in a scratch folder and checks when the world changes over. The
 * fixture writes a list of scenes and the files it names, then points the world's SceneLoader at
 * the folder; after that, scenes are asked for by their place in the list. Some tests step frames
 * to follow the change at the end of a frame or a load in the background, others count parses to
 * see what the file cache kept. The last two use the cache and its file reading directly, without
 * the fixture.
 */
#include "engine/scene/SceneLoader.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/platform/ScratchDir.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/ScheduledActions.hpp"
#include "support/TestWorld.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;

namespace {

struct Counter : Behaviour {
    int calls = 0;
    void Bump() { ++calls; }
    // The text "Bump" is the name under which invoke finds the method, so a delayed call needs no
    // pointer to it.
    static void bind(ClassBuilder<Counter>& c) { c.op("Bump", &Counter::Bump); }
};

class SceneLoaderTest : public ::testing::Test {
  protected:
    // The files come first and configure last, since configure is given the folder and the tests
    // count on the list being known. A failure here stops the test before its body runs.
    void SetUp() override {
        ClassRegistry::instance().add<Counter>("LoaderTestCounter");
        dir = test::scratchDir();
        // The place in this list is the build index used below: 0 is a.json, 1 b.json, 2
        // broken.json and 3 missing.json, which is listed but not written.
        write("scenes.json", R"({"scenes": ["a.json", "b.json", "broken.json", "missing.json"]})");
        write("a.json", R"({"nodes": [{"name": "A"}]})");
        // Enough nodes that a background load takes several frames at a small budget.
        std::string b = R"({"nodes": [)";
        // Adds nodes B0 to B39, with a comma before each but the first. Finding B0 shows that the
        // scene is there, and finding B39 that it is there to its end.
        for (int i = 0; i < 40; ++i)
            b += std::string(i ? "," : "") + R"({"name": "B)" + std::to_string(i) +
                 R"(", "components": [{"class": "LifecycleLog", "fields": {"text": "b"}}]})";
        write("b.json", b + "]}");
        write("broken.json", "{\"nodes\": [\n{\"name\": \"X\",,}\n]}");
        std::string error;
        ASSERT_TRUE(loader().configure(dir.string(), "", error)) << error;
    }
    // The stream is a temporary, closed at the end of the statement, so the text is in the file
    // before the next call reads it.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    SceneLoader& loader() { return w->service<SceneLoader>(); }

    TestWorld w;
    std::filesystem::path dir;
};

} // namespace

// loadImmediately changes the scene within the call; loadScene only accepts the request, and the
// change comes with the next frame.
TEST_F(SceneLoaderTest, SynchronousLoadSwitchesAtTheEndOfTheFrame) {
    ASSERT_TRUE(loader().loadImmediately(0));
    EXPECT_NE(w->find("A"), nullptr);
    EXPECT_TRUE(loader().loadScene(1));
    EXPECT_NE(w->find("A"), nullptr); // still the old scene during this frame
    w.frames(1);
    EXPECT_EQ(w->find("A"), nullptr);
    EXPECT_NE(w->find("B0"), nullptr);
    EXPECT_EQ(loader().activeSceneIndex(), 1);
}

TEST_F(SceneLoaderTest, BackgroundLoadReportsProgressAndSwitchesWhenReady) {
    ASSERT_TRUE(loader().loadImmediately(0));
    // Set before the load starts, so the work is spread from its first frame on.
    loader().setBudgetPerFrame(10);
    auto op = loader().loadSceneAsync(1);
    std::vector<float> progress;
    int frames = 0;
    // The limit of 100 keeps a load that never finishes from hanging the test; the check of isDone
    // after the loop then fails.
    while (!op->isDone && frames < 100) {
        w.frames(1);
        ++frames;
        progress.push_back(op->progress);
        // Looked at in each frame until the load is done: the old scene stays whole while the new
        // one is being built.
        if (!op->isDone) {
            EXPECT_NE(w->find("A"), nullptr);
        }
    }
    ASSERT_TRUE(op->isDone);
    EXPECT_FALSE(op->failed);
    EXPECT_GT(frames, 3);
    // Progress may stand still from one frame to the next but not fall back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // Even in the frame that finishes the load the value is no more than 0.9, so callers have to
    // wait for isDone, not for a progress of 1. The small allowance is for float rounding.
    EXPECT_LE(progress.back(), 0.9f + 1e-6f);
    EXPECT_EQ(w->find("A"), nullptr);
    EXPECT_NE(w->find("B39"), nullptr);
}

// A loading screen builds the coming scene while it waits and shows it when the wait is over.
TEST_F(SceneLoaderTest, AHeldBackgroundLoadIsKeptWholeUntilItsSwitchIsAllowed) {
    ASSERT_TRUE(loader().loadImmediately(0));
    loader().setBudgetPerFrame(10);
    auto op = loader().loadSceneAsync(1);
    // Held back before the first frame runs, so the load has no chance to switch by itself.
    op->allowSwitch = false;
    w.frames(100);
    EXPECT_FALSE(op->isDone);
    // Exactly 0.9 says that the building is over and only the switch is left.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_NE(w->find("A"), nullptr) << "the current scene stays while the built one waits";
    EXPECT_EQ(loader().activeSceneIndex(), 0);
    op->allowSwitch = true;
    // One frame is enough, though the build took several, because nothing is built again.
    w.frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(op->failed);
    EXPECT_EQ(loader().activeSceneIndex(), 1);
    EXPECT_EQ(w->find("A"), nullptr);
    EXPECT_NE(w->find("B39"), nullptr) << "the whole scene, as built before the wait ended";
}

// Each refusal has to leave scene A in place and write one line, whether the file can't be parsed,
// can't be opened or the index is not in the list.
TEST_F(SceneLoaderTest, RefusedScenesKeepTheCurrentOneAndLogOneError) {
    ASSERT_TRUE(loader().loadImmediately(0));
    struct Case {
        int index;
        const char* expected;
    } cases[] = {
        {2, "broken.json: line 2: expected valid JSON"},
        {3, "missing.json: cannot open the file"},
        {9, "there is no scene with this build index"},
    };
    for (auto& c : cases) {
        // Cleared for each case, so the count of one below belongs to this load alone.
        w.log().clear();
        EXPECT_FALSE(loader().loadScene(c.index));
        w.frames(1);
        EXPECT_NE(w->find("A"), nullptr);
        auto entries = w.log().entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].level, LogLevel::Error);
        EXPECT_NE(entries[0].text.find(c.expected), std::string::npos) << entries[0].text;
    }
    // A load in the background can't report failure by its return value. The operation ends with
    // isDone and failed both set, so a caller that looks at isDone alone would take this for a
    // success.
    auto op = loader().loadSceneAsync(2);
    w.frames(3);
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->failed);
    EXPECT_NE(w->find("A"), nullptr);
}

TEST_F(SceneLoaderTest, DelayedCallByOperationName) {
    Node* n = w.node("n");
    // The cast holds because the registry entry of this name was made for Counter in SetUp.
    auto* c = static_cast<Counter*>(
        ClassRegistry::instance().addComponent(*n, *ClassRegistry::instance().find("LoaderTestCounter")));
    c->invoke("Bump", 0.5f);
    c->invoke("Nope", 0.5f);
    // Long enough for both delays of 0.5 seconds to run out, the unknown name's included.
    w.seconds(0.6);
    EXPECT_EQ(c->calls, 1);
    // The unknown operation is named in one error line.
    const auto entries = w.log().entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, LogLevel::Error);
    EXPECT_NE(entries[0].text.find("Nope"), std::string::npos) << entries[0].text;
}

TEST_F(SceneLoaderTest, ScenesLoadedAgainAreNotParsedAgainUnlessTheirFileChanged) {
    // Replaces the list of the fixture, so index 1 now means c.json. The loader has to be
    // configured again to take it up.
    write("scenes.json", R"({"scenes": ["a.json", "c.json"]})");
    std::filesystem::create_directories(dir / "prefabs");
    write("prefabs/lamp.json", R"({"nodes": [{"name": "Lamp"}]})");
    write("c.json", R"({"nodes": [{"name": "C", "children": [{"instance": "prefabs/lamp.json"}]}]})");
    std::string error;
    ASSERT_TRUE(loader().configure(dir.string(), "", error)) << error;
    auto& files = w->service<SceneFileCache>();
    auto parses = [&] { return files.parses(); };

    ASSERT_TRUE(loader().loadImmediately(1));
    EXPECT_EQ(parses(), 2u); // the scene and its prefab
    ASSERT_TRUE(loader().loadImmediately(0));
    ASSERT_TRUE(loader().loadImmediately(1));
    EXPECT_EQ(parses(), 3u) << "a.json was new; c.json and the prefab were kept";
    ASSERT_NE(w->find("C/Lamp"), nullptr);

    // The same size and a new text: read again, whatever the file's time says.
    write("prefabs/lamp.json", R"({"nodes": [{"name": "Lump"}]})");
    ASSERT_TRUE(loader().loadImmediately(1));
    // Only the prefab was parsed again. "Lump" is as long as "Lamp", so the size alone could not
    // have told them apart.
    EXPECT_EQ(parses(), 4u);
    EXPECT_NE(w->find("C/Lump"), nullptr);

    // In the background too: the kept document comes back, a changed file is parsed.
    auto op = loader().loadSceneAsync(1);
    w.frames(4);
    ASSERT_TRUE(op->isDone && !op->failed);
    write("c.json", R"({"nodes": [{"name": "D"}]})");
    op = loader().loadSceneAsync(1);
    w.frames(4);
    ASSERT_TRUE(op->isDone && !op->failed);
    EXPECT_NE(w->find("D"), nullptr);

    // A file that turns bad is reported at every load, and a good one is kept again afterwards.
    write("c.json", "{\"nodes\": [,]}");
    // Asked twice on purpose: the failure must not be kept as a result, and the second load has to
    // fail like the first. Scene D stays throughout.
    EXPECT_FALSE(loader().loadImmediately(1));
    EXPECT_FALSE(loader().loadImmediately(1));
    EXPECT_NE(w->find("D"), nullptr);
}

TEST(SceneFileCache, KeepsTheMostRecentlyUsedFilesWithinItsBudget) {
    TestWorld w;
    std::string error;
    // Set before the cache is first asked for, so the budget holds from its first file.
    ASSERT_TRUE(w->service<Platform>().settings().applyOverride("scene.fileCacheMB=1", error)) << error;
    const auto dir = test::scratchDir();
    // One is 409,600 bytes. Two make 819,200 and fit into 1,048,576; three make 1,228,800 and
    // don't. Spaces after the object are allowed in JSON, so the files still parse.
    const std::string big(400 * 1024, ' '); // three of these pass one megabyte
    for (const char* name : {"x", "y", "z"})
        std::ofstream(dir / (std::string(name) + ".json")) << "{\"name\": \"" << name << "\"}" << big;
    auto& files = w->service<SceneFileCache>();
    // Gives the error text in place of the name when a load fails, so the comparison prints the
    // reason.
    auto load = [&](const char* name) {
        auto doc = files.find((dir / (std::string(name) + ".json")).string(), error);
        return doc ? doc->value("name", std::string()) : error;
    };
    EXPECT_EQ(load("x"), "x");
    EXPECT_EQ(load("y"), "y");
    EXPECT_EQ(load("x"), "x"); // kept, and now the most recent
    EXPECT_EQ(files.parses(), 2u);
    EXPECT_EQ(load("z"), "z"); // y, the least recent, makes room
    // Still kept, because the second load of x made y the oldest. The count stays at 3.
    EXPECT_EQ(load("x"), "x");
    EXPECT_EQ(files.parses(), 3u);
    // y was dropped for z, so this is the fourth parse, and z as the oldest now goes in turn. That
    // leaves x and y.
    EXPECT_EQ(load("y"), "y");
    EXPECT_EQ(files.parses(), 4u);
    EXPECT_LE(files.bytes(), 1024u * 1024u);

    ASSERT_TRUE(w->service<Platform>().settings().applyOverride("scene.fileCacheMB=0", error)) << error;
    EXPECT_EQ(load("y"), "y"); // kept from before
    EXPECT_EQ(load("z"), "z");
    EXPECT_EQ(load("z"), "z");
    // Lowering the budget didn't drop y at once, so its load adds nothing to the 4. Each load of z
    // parses, which makes 6.
    EXPECT_EQ(files.parses(), 6u) << "with no budget nothing new is kept";
}

// A kept file's text counts as unchanged only when every byte read is the same, however the file
// changed: in its first or a later block, by a byte, cut short or grown.
TEST(SceneFileCache, AFileIsTakenAsUnchangedOnlyWhenEveryByteIsTheSame) {
    const auto dir = test::scratchDir();
    const std::string path = (dir / "f.json").string();
    std::string known;
    for (int i = 0; known.size() < 100 * 1024; ++i) // several read blocks
        known += "line " + std::to_string(i) + "\n";
    // Puts an x in that place, or a y where an x stood already, so the byte is sure to differ
    // while the length stays the same.
    auto changedAt = [&](size_t at) {
        std::string t = known;
        t[at] = t[at] == 'x' ? 'y' : 'x';
        return t;
    };
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"the same", known},
        {"first byte", changedAt(0)},
        {"a later block", changedAt(70 * 1024 + 5)},
        {"last byte", changedAt(known.size() - 1)},
        {"a byte short", known.substr(0, known.size() - 1)},
        {"cut at a block's end", known.substr(0, 32 * 1024)},
        {"a byte more", known + " "},
        {"empty", ""},
    };
    for (auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        // Binary, so that line breaks are written as they are and the file has exactly the bytes
        // it is compared with.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        // Filled beforehand, to show that the call clears what was in it.
        std::string out = "left from before", error;
        bool same = false;
        ASSERT_TRUE(readTextFileUnless(path, &known, out, same, error)) << error;
        EXPECT_EQ(same, text == known);
        // For an unchanged file nothing is handed back: the caller has the text already and must
        // go on using its own copy, not out.
        EXPECT_EQ(out, same ? std::string() : text);
        ASSERT_TRUE(readTextFile(path, out, error)) << error;
        EXPECT_EQ(out, text);
    }
    std::string out, error;
    // Starts as true, so the false seen below must have been written by the failing call.
    bool same = true;
    EXPECT_FALSE(readTextFileUnless((dir / "none.json").string(), &known, out, same, error));
    EXPECT_FALSE(same);
    EXPECT_EQ(error, (dir / "none.json").string() + ": cannot open the file");
    // A folder opens but cannot be read: refused as such, not taken for an empty file.
    EXPECT_FALSE(readTextFile(dir.string(), out, error));
    EXPECT_EQ(error, dir.string() + ": cannot read the file");
}
