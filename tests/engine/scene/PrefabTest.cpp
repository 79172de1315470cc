/*
 * Builds scenes from JSON written in the tests and checks how prefab instances come out: as
 * separate copies with their own overrides, or as an error naming the place that is wrong. The
 * fixture writes prefab files into a scratch directory, and its loader takes scene text through
 * the builder and hangs the result in a test world. Prefab files must be written before the scene
 * that instances them is loaded. After that, the tests look nodes up in the world, or search the
 * returned error for the expected path and wording.
 */
#include "engine/platform/ScratchDir.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/SceneBuilder.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;

namespace {

// The component the scene texts use: it has a whole number, a string and two kinds of reference,
// so overrides, type errors and reference lookups can all be tried on one class.
struct Gumdrop : Behaviour {
    int size = 1;
    std::string label;
    // Filled from "#id" texts, while partner takes "#id/Gumdrop", which names a component on the
    // node with that id.
    Ref<Node> target;
    Ref<Gumdrop> partner;
    // A copy of the label as it stood when onCreate ran. It equals the loaded label only if fields
    // are filled before onCreate is called.
    std::string createdWithLabel;
    void onCreate() override { createdWithLabel = label; }

    // The strings are the keys that scene texts use, both under "fields" and in overrides such as
    // "Gumdrop.size". createdWithLabel is left out, so no text can set it.
    static void bind(ClassBuilder<Gumdrop>& c) {
        c.field("size", &Gumdrop::size);
        c.field("label", &Gumdrop::label);
        c.field("target", &Gumdrop::target);
        c.field("partner", &Gumdrop::partner);
    }
};

class Prefabs : public ::testing::Test {
  protected:
    // Runs before each test, so the class is registered and the prefabs directory exists before
    // any prefab is written or scene loaded.
    void SetUp() override {
        ClassRegistry::instance().add<Gumdrop>("Gumdrop");
        dir_ = test::scratchDir();
        std::filesystem::create_directories(dir_ / "prefabs");
    }
    void prefab(const std::string& name, const std::string& text) {
        test::writeFile(dir_ / "prefabs" / name, text);
    }
    // No scene file is written here. The path tells the builder where relative names such as
    // "prefabs/box.json" start from, and it opens the error messages.
    std::string scenePath() const { return (dir_ / "scene.json").string(); }
    std::string prefabPath(const std::string& name) const { return (dir_ / "prefabs" / name).string(); }

    // Builds the scene text into the world as the loader does; the error, "" when it builds.
    std::string load(const std::string& text) {
        SceneBuilder builder(w.world(), scenePath(), "");
        // The steps run in order and stop at the first that fails, so nothing is built from a
        // scene that could not be prepared. Returning here also means nothing has been attached to
        // the world yet, which the tests of refused scenes rely on.
        if (!builder.prepare(Json::parse(text)) || !builder.buildAll() || builder.failed())
            return builder.error();
        BuiltScene scene = builder.take();
        // The prefab originals go under the template root, apart from the scene's own roots.
        // release() gives up the built scene's ownership, so each node is handed to a parent in
        // the same statement.
        for (auto& t : scene.templates)
            t.release()->setParent(w->templateRoot(), false);
        for (auto& r : scene.roots)
            r.release()->setParent(w->sceneRoot(), false);
        return "";
    }

    // A new fixture is made for each test, so the scene root starts empty and the counts of its
    // children hold only what that test loaded.
    TestWorld w;
    std::filesystem::path dir_;
};

// Root and lid refer to each other, so a copy that kept pointing into the original or into another
// copy would be noticed. The root stands at 9, 9, 9 and the lid has size 2 instead of the default
// 1, which makes inherited values easy to tell from defaults and overrides.
const char* kBox = R"({
  "assets": [{"id": "dot", "class": "Sprite", "fields": {"pivot": [0, 0]}}],
  "nodes": [{"id": "root", "name": "Box", "tag": "PickAble", "transform": {"position": [9, 9, 9]},
    "components": [{"class": "Gumdrop", "fields": {"label": "box", "target": "#lid", "partner": "#lid/Gumdrop"}}],
    "children": [{"id": "lid", "name": "Lid", "transform": {"position": [0, 1, 0]},
                  "components": [{"class": "Gumdrop", "fields": {"size": 2, "target": "#root"}}]}]}]
})";

} // namespace

TEST_F(Prefabs, InstancesAreIndependentCopiesWithTheirOwnPoseAndOverrides) {
    prefab("box.json", kBox);
    // The override is written in the shelf prefab itself, so each instance of the shelf should
    // have a Top whose lid has size 5.
    prefab("shelf.json", R"({"nodes": [{"name": "Shelf", "children": [
        {"id": "top", "name": "Top", "instance": "prefabs/box.json", "set": {"Lid/Gumdrop.size": 5}}]}]})");
    // A dot in a reference steps into an instance: "#a.lid" is the node with id lid inside
    // instance a, and "#s.top.lid/Gumdrop" passes through two instances, the shelf and the box in
    // it.
    std::string error = load(R"({"nodes": [
        {"id": "a", "name": "BoxA", "instance": "prefabs/box.json", "active": false,
         "transform": {"position": [1, 0, 0], "rotation": [0, 90, 0]}, "set": {"Gumdrop.label": "first"}},
        {"id": "b", "instance": "prefabs/box.json", "transform": {"position": [2, 0, 0]}},
        {"id": "s", "name": "Shelf", "instance": "prefabs/shelf.json"},
        {"name": "Placed", "instance": "prefabs/box.json"},
        {"name": "Reader", "components": [{"class": "Gumdrop", "fields": {
            "target": "#a.lid", "partner": "#s.top.lid/Gumdrop"}}]}]})");
    ASSERT_EQ(error, "");

    // BoxA is inactive, so this also needs find to reach inactive nodes.
    Node* a = w->find("BoxA");
    // Instance b gives no name and keeps the prefab root's, "Box".
    Node* b = w->find("Box");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    // Own name, transform and active flag; the tag and the rest come from the prefab.
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(a->tag(), "PickAble");
    EXPECT_NEAR(a->localPosition().x, 1, 1e-5);
    EXPECT_NEAR(a->localEulerAngles().y, 90, 1e-3);
    EXPECT_NEAR(b->localPosition().x, 2, 1e-5);
    // A given position replaces the prefab's as a whole: y is 0 from the scene's [2, 0, 0], not
    // the 9 of the prefab's root.
    EXPECT_NEAR(b->localPosition().y, 0, 1e-5);
    EXPECT_EQ(a->getComponent<Gumdrop>()->label, "first");
    EXPECT_EQ(b->getComponent<Gumdrop>()->label, "box");
    // The label was already in place when onCreate ran on the copy.
    EXPECT_EQ(b->getComponent<Gumdrop>()->createdWithLabel, "box");

    // References inside each copy point into that copy.
    for (Node* n : {a, b}) {
        Node* lid = n->findChild("Lid");
        ASSERT_NE(lid, nullptr);
        EXPECT_EQ(n->getComponent<Gumdrop>()->target.get(), lid);
        EXPECT_EQ(n->getComponent<Gumdrop>()->partner.get(), lid->getComponent<Gumdrop>());
        EXPECT_EQ(lid->getComponent<Gumdrop>()->target.get(), n);
    }

    // A prefab inside a prefab, with its override; the scene reaches inside both.
    Node* top = w->find("Shelf/Top");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->findChild("Lid")->getComponent<Gumdrop>()->size, 5);
    // Still the prefab's 2: the size of 5 set for the shelf's box did not leak into another copy
    // of the same prefab.
    EXPECT_EQ(a->findChild("Lid")->getComponent<Gumdrop>()->size, 2);
    auto* reader = w->find("Reader")->getComponent<Gumdrop>();
    EXPECT_EQ(reader->target.get(), a->findChild("Lid"));
    EXPECT_EQ(reader->partner.get(), top->findChild("Lid")->getComponent<Gumdrop>());
    // An instance that gives no transform stands where the prefab's root does.
    EXPECT_NEAR(w->find("Placed")->localPosition().x, 9, 1e-5);
    // The built originals wait under the template root, out of the scene.
    EXPECT_EQ(w->sceneRoot()->children().size(), 5u);
}

TEST_F(Prefabs, BadPrefabsAreRefusedNamingThePrefabItsPathAndTheScene) {
    prefab("box.json", kBox);
    prefab("typo.json", R"({"nodes": [{"name": "T", "children": [
        {"components": [{"class": "Gumdrop", "fields": {"size": "big"}}]}]}]})");
    prefab("self.json", R"({"nodes": [{"name": "S", "children": [{"instance": "prefabs/self.json"}]}]})");
    // A cycle through two files: ping's root is an instance of pong, and pong has a child that is
    // an instance of ping. The error must list the whole chain, not just the file that closes it.
    prefab("ping.json", R"({"nodes": [{"name": "Ping", "instance": "prefabs/pong.json"}]})");
    prefab("pong.json", R"({"nodes": [{"name": "Pong", "children": [{"instance": "prefabs/ping.json"}]}]})");
    prefab("two.json", R"({"nodes": [{"name": "A"}, {"name": "B"}]})");
    prefab("sky.json", R"({"sky": {}, "nodes": [{"name": "A"}]})");
    prefab("note.json", R"({"generated": 1, "nodes": [{"name": "A"}]})");
    prefab("twice.json", R"({"nodes": [{"id": "lid", "name": "T", "children": [{"id": "lid"}]}]})");

    // The message is a part of the error to look for, not the whole text, so some cases give the
    // full path and others only the telling words.
    struct Case {
        std::string instance;
        std::string message;
    } cases[] = {
        {"prefabs/typo.json",
         scenePath() + ": nodes[0].instance: in the prefab " + prefabPath("typo.json") +
             ": nodes[0].children[0].components[0].fields.size: expected a whole number, got "
             "\"big\""},
        {"prefabs/self.json",
         scenePath() + ": nodes[0].instance: in the prefab " + prefabPath("self.json") +
             ": nodes[0].children[0].instance: the prefab prefabs/self.json instances itself "
             "(prefabs/self.json -> prefabs/self.json)"},
        {"prefabs/ping.json", "the prefab prefabs/ping.json instances itself (prefabs/ping.json -> "
                              "prefabs/pong.json -> prefabs/ping.json)"},
        {"prefabs/missing.json", "in the prefab " + prefabPath("missing.json") + ": cannot open the file"},
        {"prefabs/two.json", "nodes: expected a list of exactly one node, the prefab's root"},
        {"prefabs/sky.json", "sky: unknown key of a prefab"},
        {"prefabs/note.json", "generated: expected a note of the file's sources (a string), got 1"},
        {"prefabs/twice.json", "in the prefab " + prefabPath("twice.json") +
                                   ": nodes[0].children[0].id: expected an id used once in this file, got "
                                   "\"lid\" again (nodes[0] has it)"},
        {"prefabs/../scene.json", "expected a prefab \"prefabs/NAME.json\""},
        {"box.json", "expected a prefab \"prefabs/NAME.json\""},
    };
    for (auto& c : cases) {
        std::string error = load(R"({"nodes": [{"instance": ")" + c.instance + R"("}]})");
        EXPECT_NE(error.find(c.message), std::string::npos) << c.instance << "\n got: " << error;
        // rfind with position 0 can match only at the start, so this demands that the error begins
        // with the scene's path and node, even when the fault lies inside a prefab.
        EXPECT_EQ(error.rfind(scenePath() + ": nodes[0]", 0), 0u) << error;
    }
    // All the cases share one world, so a single refused scene that left a root behind would show
    // here.
    EXPECT_TRUE(w->sceneRoot()->children().empty());

    // Overrides and inner references that do not fit are the scene's errors.
    EXPECT_NE(load(R"({"nodes": [{"instance": "prefabs/box.json", "set": {"Nope/Gumdrop.size": 1}}]})")
                  .find("nodes[0].set.Nope/Gumdrop.size: the instance has no child \"Nope\""),
              std::string::npos);
    // The instance itself is fine. The error belongs to the second node, whose reference asks for
    // an id that the box does not have.
    EXPECT_NE(load(R"({"nodes": [{"id": "a", "instance": "prefabs/box.json"},
                    {"components": [{"class": "Gumdrop", "fields": {"target": "#a.nothing"}}]}]})")
                  .find("nodes[1].components[0].fields.target: no object with id \"a.nothing\""),
              std::string::npos);
}

// A prefab instance can move, turn, scale and hide nodes inside its copy and drop children;
// the prefab's original and other copies are untouched.
TEST_F(Prefabs, InstancesPoseHideAndRemoveNodesInsideTheirCopy) {
    prefab("box.json", kBox);
    prefab("pair.json", R"({"nodes": [{"name": "Pair", "children": [
        {"id": "left", "name": "Left", "instance": "prefabs/box.json"},
        {"id": "right", "name": "Right", "instance": "prefabs/box.json"}]}]})");
    // Keys in "set" are a child path followed by what to change, and the path may cross nested
    // instances, as "Left/Lid" does. Without a path, as in the last "active", the key means the
    // instance's own root.
    std::string error = load(R"({"nodes": [
        {"id": "m", "name": "Mirrored", "instance": "prefabs/pair.json", "remove": ["Right"],
         "set": {"Left/transform.position": [-2, 0, 3], "Left/Lid/transform.rotation": [0, 180, 0],
                 "Left/Lid/transform.scale": [-1, 1, 1], "Left/Lid/active": false, "active": false}},
        {"name": "Plain", "instance": "prefabs/pair.json"}]})");
    ASSERT_EQ(error, "");
    Node* m = w->find("Mirrored");
    ASSERT_TRUE(m);
    EXPECT_FALSE(m->activeSelf());
    EXPECT_EQ(m->findChild("Right"), nullptr);
    ASSERT_EQ(m->childCount(), 1u);
    Node* left = m->findChild("Left");
    Node* lid = m->findChild("Left/Lid");
    ASSERT_TRUE(left && lid);
    EXPECT_NEAR(left->localPosition().x, -2, 1e-5);
    EXPECT_NEAR(left->localPosition().z, 3, 1e-5);
    EXPECT_NEAR(lid->localEulerAngles().y, 180, 1e-3);
    EXPECT_NEAR(lid->localScale().x, -1, 1e-5);
    EXPECT_NEAR(lid->localPosition().y, 1, 1e-5); // what is not overridden stays the prefab's
    EXPECT_FALSE(lid->activeSelf());

    Node* plain = w->find("Plain");
    ASSERT_TRUE(plain && plain->findChild("Right") && plain->findChild("Left/Lid"));
    EXPECT_TRUE(plain->findChild("Left/Lid")->activeSelf());
    EXPECT_NEAR(plain->findChild("Left/Lid")->localScale().x, 1, 1e-5);
    // The prefab root's own 9, since the -2 was given only to the mirrored pair.
    EXPECT_NEAR(plain->findChild("Left")->localPosition().x, 9, 1e-5);
    // The removed copy is gone from the scene, not merely hidden.
    size_t rights = 0;
    // Each scene root adds at most one: Mirrored gives 0 and Plain gives 1, so the total must be
    // 1.
    for (auto& n : w->sceneRoot()->children())
        rights += n->findInSubtree("Right") ? 1 : 0;
    EXPECT_EQ(rights, 1u);
}

TEST_F(Prefabs, BadPoseActiveAndRemoveOverridesAreRefusedNamingPathAndExpectation) {
    prefab("box.json", kBox);
    // The cases also fix the order of work. Removals are applied one by one, so a second "Lid"
    // fails at remove[1], and they come before overrides, so setting a field on a removed lid
    // finds no child.
    struct Case {
        std::string node; // the instance's keys after "instance"
        std::string message;
    } cases[] = {
        {R"("set": {"Nope/transform.position": [1, 2, 3]})",
         "nodes[0].set.Nope/transform.position: the instance has no child \"Nope\""},
        {R"("set": {"Lid/transform.position": [1, 2]})", "nodes[0].set.Lid/transform.position: expected"},
        {R"("set": {"Lid/transform.rotation": "up"})", "nodes[0].set.Lid/transform.rotation: expected"},
        {R"("set": {"Lid/transform.size": [1, 1, 1]})",
         "nodes[0].set.Lid/transform.size: a transform has no \"size\" (expected position, rotation, scale)"},
        {R"("set": {"Lid/active": 1})", "nodes[0].set.Lid/active: expected true or false, got 1"},
        {R"("set": {"Gone/active": true})", "nodes[0].set.Gone/active: the instance has no child \"Gone\""},
        {R"("set": {"Lid//active": true})", "nodes[0].set.Lid//active: the instance has no child \"Lid/\""},
        {R"("set": {"Lid.x/Gumdrop": 1})", "nodes[0].set.Lid.x/Gumdrop: expected a key"},
        {R"("remove": ["Nope"])", "nodes[0].remove[0]: the instance has no child \"Nope\""},
        {R"("remove": [""])", "nodes[0].remove[0]: the instance has no child \"\""},
        {R"("remove": [3])", "nodes[0].remove[0]: expected a child path"},
        {R"("remove": "Lid")", "nodes[0].remove: expected a list of child paths"},
        {R"("remove": ["Lid", "Lid"])", "nodes[0].remove[1]: the instance has no child \"Lid\""},
        {R"("remove": ["Lid"], "set": {"Lid/Gumdrop.size": 3})",
         "nodes[0].set.Lid/Gumdrop.size: the instance has no child \"Lid\""},
    };
    for (auto& c : cases) {
        // The case's keys are pasted in after "instance", and the closing brackets complete the
        // scene text.
        std::string error = load(R"({"nodes": [{"instance": "prefabs/box.json", )" + c.node + "}]}");
        // With the scene's path directly before the message, an error reported as lying inside the
        // prefab would not match.
        EXPECT_NE(error.find(scenePath() + ": " + c.message), std::string::npos)
            << c.node << "\n got: " << error;
    }
    EXPECT_NE(load(R"({"nodes": [{"name": "Plain", "remove": ["Lid"]}]})")
                  .find("nodes[0].remove: \"remove\" needs an \"instance\""),
              std::string::npos);
    // A reference into a removed child does not reach the parked copy.
    EXPECT_NE(load(R"({"nodes": [{"id": "a", "instance": "prefabs/box.json", "remove": ["Lid"]},
                    {"components": [{"class": "Gumdrop", "fields": {"target": "#a.lid"}}]}]})")
                  .find("nodes[1].components[0].fields.target: no object with id \"a.lid\""),
              std::string::npos);
    EXPECT_TRUE(w->sceneRoot()->children().empty());
}
