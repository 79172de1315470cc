// Action lists are compiled when the scene loads (target, operation and decoded arguments): the
// load refuses a bad list with the same errors as checking each call did, a compiled list runs
// its calls with the values given, and copies and destroyed objects behave as before.

#include "engine/scene/ActionList.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/SceneBuilder.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;

namespace {

// The component whose operations the lists call. Each operation leaves a trace in a field, or
// returns one, so a test can tell from the fields which calls ran and with what arguments.
struct Crate : Behaviour {
    ActionList onOpen;
    int sweets = 0;
    std::string label;
    Ref<Node> pointedAt;
    std::vector<std::string> calls;

    void give(int n) { sweets += n; }
    // `times` is a float so that the list has an argument that takes any number, unlike the whole
    // number of give. The cast drops the fraction, so "mint" and 3 give "mintx3".
    void name(std::string text, float times) { label = text + "x" + std::to_string(static_cast<int>(times)); }
    void point(Ref<Node> at) { pointedAt = at; }
    int count() const { return sweets; }

    // The strings are the names that scene files use: fields for "fields" and "set", operations
    // for "call". The error messages expected below quote them too, so renaming one here means
    // changing those texts.
    static void bind(ClassBuilder<Crate>& c) {
        c.field("onOpen", &Crate::onOpen);
        c.field("sweets", &Crate::sweets);
        c.field("label", &Crate::label);
        c.field("pointedAt", &Crate::pointedAt);
        c.op("give", &Crate::give, {"n"});
        c.op("name", &Crate::name, {"text", "times"});
        c.op("point", &Crate::point, {"at"});
        c.op("count", &Crate::count);
    }
};

// The outcome of one load. `scene` is filled only when `ok` is true; otherwise `error` says why.
struct Built {
    BuiltScene scene;
    std::string error;
    bool ok = false;
};

// Registers Crate on every call, so a test needs no setup of its own and the registry has to
// accept the same class repeatedly. The scene is taken out only after a load without errors,
// because the builder ends with this function.
Built build(World& w, const std::string& text) {
    ClassRegistry::instance().add<Crate>("Crate");
    Built b;
    SceneBuilder builder(w, "crates.json", "");
    b.ok = builder.prepare(Json::parse(text)) && builder.buildAll() && !builder.failed();
    b.error = builder.error();
    if (b.ok) b.scene = builder.take();
    return b;
}

// A scene of two crates; the first opens with `list`.
std::string scene(const std::string& list) {
    // `list` is pasted in as raw JSON, so a case may pass something that is no list at all, such
    // as 5. Crate b stands after the list that names it, so targets have to be resolved across the
    // whole file, not just among the nodes already read.
    return R"({"nodes": [{"id": "a", "name": "A", "components": [{"class": "Crate", "fields": {"onOpen": )" +
           list + R"(}}]}, {"id": "b", "name": "B", "components": [{"class": "Crate"}]}]})";
}

} // namespace

// Each case breaks one rule, and the whole message is compared, path included. The last case has a
// good first call and a bad second one: the path must then end in [1].args[1], counting calls and
// arguments from 0.
TEST(ActionList, ACompiledListReportsTheLoadErrorsOfEachCall) {
    const std::string at = "crates.json: nodes[0].components[0].fields.onOpen";
    struct Case {
        const char* list;
        std::string message;
    } cases[] = {
        {R"(5)", at + ": expected a list of calls {\"target\": \"#id/Class\", \"call\": \"operation\", "
                      "\"args\": [...]}, got 5"},
        {R"([5])", at + "[0]: expected a call {\"target\", \"call\", \"args\"}, got 5"},
        {R"([{"target": "#b/Crate", "call": "give", "args": [1], "when": 2}])",
         at + "[0].when: unknown key of a call (expected target, call, args)"},
        {R"([{"call": "give", "args": [1]}])", at + "[0].target: missing"},
        {R"([{"target": "b", "call": "give"}])",
         at + "[0].target: expected a target \"#id\" or \"#id/ClassName\", got \"b\""},
        {R"([{"target": "#ghost", "call": "give"}])",
         at + "[0].target: no object with id \"ghost\" in this file"},
        {R"([{"target": "#b/Barrel", "call": "give"}])", at + "[0].target: \"b\" has no Barrel component"},
        {R"([{"target": "#b/Crate", "call": 3}])", at + "[0].call: expected an operation name, got 3"},
        {R"([{"target": "#b/Crate", "call": "give", "args": 1}])",
         at + "[0].args: expected a list of arguments, got 1"},
        {R"([{"target": "#b", "call": "give", "args": [1]}])",
         at + "[0].args: a node target only takes SetActive"},
        {R"([{"target": "#b", "call": "SetActive", "args": [1]}])",
         at + "[0].args: expected [true] or [false], got [1]"},
        {R"([{"target": "#b/Crate", "call": "shake", "args": []}])",
         at + "[0].args: Crate has no operation \"shake\""},
        {R"([{"target": "#b/Crate", "call": "give", "args": [1, 2]}])",
         at + "[0].args: Crate.give takes 1 argument(s), got 2"},
        {R"([{"target": "#b/Crate", "call": "give", "args": ["lots"]}])",
         at + "[0].args[0]: expected a whole number, got \"lots\""},
        {R"([{"target": "#b/Crate", "call": "point", "args": ["#ghost"]}])",
         at + "[0].args[0]: no object with id \"ghost\" in this file"},
        {R"([{"target": "#b/Crate", "call": "give", "args": [1]}, {"target": "#b/Crate", "call": "name", "args": ["x", "y"]}])",
         at + "[1].args[1]: expected a number, got \"y\""},
    };
    // A new world for each case keeps a refused scene from affecting the next.
    for (auto& c : cases) {
        TestWorld w;
        Built b = build(w.world(), scene(c.list));
        EXPECT_FALSE(b.ok) << c.list;
        EXPECT_EQ(b.error, c.message) << c.list;
    }
}

namespace {

// Attaches the built scene to the world.
void attach(TestWorld& w, Built& b) {
    // Each root gives up its node to the scene tree, so a Built can be attached only once. Until
    // this is done, w->find cannot reach the nodes.
    for (auto& r : b.scene.roots)
        r.release()->setParent(w->sceneRoot(), false);
}

// One call for each sort of argument: a whole number, a text with a number, a reference, none at
// all with a result to drop, and a node's true or false. The order matters, since the log lines
// checked below name calls 2 and 4, the two that need node c.
const char* kCalls = R"([{"target": "#b/Crate", "call": "give", "args": [2]},
                         {"target": "#b/Crate", "call": "name", "args": ["mint", 3]},
                         {"target": "#b/Crate", "call": "point", "args": ["#c"]},
                         {"target": "#b/Crate", "call": "count", "args": []},
                         {"target": "#c", "call": "SetActive", "args": [false]}])";

// Like scene(), with a third node c that has no Crate, to be pointed at, switched off and
// destroyed.
std::string threeCrates(const std::string& list) {
    return R"({"nodes": [{"id": "a", "name": "A", "components": [{"class": "Crate", "fields": {"onOpen": )" +
           list +
           R"(}}]}, {"id": "b", "name": "B", "components": [{"class": "Crate"}]}, {"id": "c", "name": "C"}]})";
}

} // namespace

// Runs the same list twice over, once as compiled by the load and once with the flag cleared, so
// that run has to decode the arguments itself. Both ways must give the same fields and the same
// log lines.
TEST(ActionList, CompiledAndUncompiledCallsDoTheSame) {
    for (bool compiled : {true, false}) {
        TestWorld w;
        Built b = build(w.world(), threeCrates(kCalls));
        ASSERT_TRUE(b.ok) << b.error;
        attach(w, b);
        ActionList& list = w->find("A")->getComponent<Crate>()->onOpen;
        for (ActionCall& c : list.calls) {
            EXPECT_TRUE(c.compiled) << c.call;
            if (!compiled) c.compiled = false; // the way every call ran before
        }
        auto* crate = w->find("B")->getComponent<Crate>();
        // Two runs tell adding from assigning: sweets goes 0, 2, 4, while the label is merely
        // written again.
        list.run(w.world());
        list.run(w.world());
        SCOPED_TRACE(compiled ? "compiled" : "decoded at each run");
        EXPECT_EQ(crate->sweets, 4);
        EXPECT_EQ(crate->label, "mintx3");
        EXPECT_EQ(crate->pointedAt.get(), w->find("C"));
        EXPECT_FALSE(w->find("C")->activeSelf());

        // What is gone is skipped with the same error lines either way.
        w->destroy(w->find("C"));
        // Lets a frame pass after destroy, so that the list meets a node that is really gone.
        w.frames(1);
        list.run(w.world());
        // The path differs from the one a load reports for the same mistake: here it is "[2].args:
        // args[0]", there "[0].args[0]".
        EXPECT_TRUE(
            w.log().contains("crates.json: nodes[0].components[0].fields.onOpen[2].args: args[0]: no object "
                             "with id \"c\" in this file"));
        EXPECT_TRUE(
            w.log().contains("crates.json: nodes[0].components[0].fields.onOpen[4].args: the target of "
                             "\"SetActive\" no longer exists; call skipped"));
        // The first call still ran, 4 + 2 = 6: a missing object costs only the calls that need it.
        EXPECT_EQ(crate->sweets, 6);
    }
}

// The targets name the template's own id and its child. Each instance must get them turned to its
// own parts, or running the list of Two would change One or the template.
TEST(ActionList, ACopiedListCallsIntoTheCopy) {
    TestWorld w;
    Built b = build(w.world(), R"({"templates": [{"id": "t", "name": "Box", "components": [
        {"class": "Crate", "fields": {"onOpen": [{"target": "#t/Crate", "call": "give", "args": [1]},
                                                {"target": "#lid", "call": "SetActive", "args": [false]}]}}],
        "children": [{"id": "lid", "name": "Lid"}]}],
      "nodes": [{"id": "one", "name": "One", "instance": "#t"}, {"id": "two", "name": "Two", "instance": "#t"}]})");
    ASSERT_TRUE(b.ok) << b.error;
    attach(w, b);
    auto* one = w->find("One")->getComponent<Crate>();
    auto* two = w->find("Two")->getComponent<Crate>();
    two->onOpen.run(w.world());
    EXPECT_EQ(one->sweets, 0);
    EXPECT_EQ(two->sweets, 1);
    // The lids are looked up under their own parents, because both instances have a child of that
    // name.
    EXPECT_TRUE(w->find("One")->findChild("Lid")->activeSelf());
    EXPECT_FALSE(w->find("Two")->findChild("Lid")->activeSelf());
}

// A call with "set" and "value" writes a field instead of running an operation. The bad cases
// cover the target, the field name, the value and stray keys; pointedAt is a registered field but
// a reference, so it is refused as well.
TEST(ActionList, ASetCallWritesARegisteredFieldCheckedAtLoad) {
    // Ends in [0], unlike the path in the test of call errors, because each bad list here holds a
    // single entry.
    const std::string at = "crates.json: nodes[0].components[0].fields.onOpen[0]";
    struct Case {
        const char* list;
        std::string message;
    } bad[] = {
        {R"([{"target": "#b", "set": "sweets", "value": 1}])",
         at + ".target: a field setting needs a component target \"#id/ClassName\""},
        {R"([{"target": "#b/Crate", "set": "lid", "value": 1}])", at + ".set: Crate has no field \"lid\""},
        {R"([{"target": "#b/Crate", "set": 4, "value": 1}])", at + ".set: expected a field name, got 4"},
        {R"([{"target": "#b/Crate", "set": "sweets"}])", at + ".value: missing"},
        {R"([{"target": "#b/Crate", "set": "sweets", "value": "many"}])",
         at + ".value: expected a whole number, got \"many\""},
        {R"([{"target": "#b/Crate", "set": "pointedAt", "value": "#c"}])",
         at + ".value: Crate.pointedAt is not a plain value that an action may set"},
        {R"([{"target": "#b/Crate", "set": "sweets", "value": 1, "args": []}])",
         at + ".args: unknown key of a field setting (expected target, set, value)"},
    };
    // Uses the scene with node c, so that "#c" exists and the pointedAt case can fail only for the
    // kind of field.
    for (auto& c : bad) {
        TestWorld w;
        Built b = build(w.world(), threeCrates(c.list));
        EXPECT_FALSE(b.ok) << c.list;
        EXPECT_EQ(b.error, c.message) << c.list;
    }
    for (bool compiled : {true, false}) {
        SCOPED_TRACE(compiled ? "compiled" : "decoded at each run");
        TestWorld w;
        Built b = build(w.world(), threeCrates(R"([{"target": "#b/Crate", "set": "sweets", "value": 7},
                                                     {"target": "#b/Crate", "set": "label", "value": "full"}])"));
        ASSERT_TRUE(b.ok) << b.error;
        attach(w, b);
        ActionList& list = w->find("A")->getComponent<Crate>()->onOpen;
        for (ActionCall& c : list.calls) {
            EXPECT_TRUE(c.compiled) << c.set;
            if (!compiled) c.compiled = false;
        }
        auto* crate = w->find("B")->getComponent<Crate>();
        list.run(w.world());
        EXPECT_EQ(crate->sweets, 7);
        EXPECT_EQ(crate->label, "full");
        // Without this reset, the 7 left by the first run would hide a second run that writes
        // nothing.
        crate->sweets = 0;
        list.run(w.world());
        EXPECT_EQ(crate->sweets, 7);
        // `crate` belongs to B and must not be used from here on.
        w->destroy(w->find("B"));
        w.frames(1);
        list.run(w.world());
        // The message puts the field's name where a call has its operation, and its path stops at
        // [0], with no ".args".
        EXPECT_TRUE(w.log().contains("crates.json: nodes[0].components[0].fields.onOpen[0]: the target of "
                                     "\"sweets\" no longer exists; call "
                                     "skipped"));
    }
}
