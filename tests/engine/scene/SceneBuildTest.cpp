/*
 * Builds node trees from JSON text and checks what comes out, both the objects and the error
 * messages. The test classes are registered by name, the text is parsed and handed to a
 * SceneBuilder, and a successful build gives up its roots still outside the world. The first test
 * then attaches them and watches creation, the action list and a template copy. The second feeds
 * documents with one fault each and compares the message. The last works on the type description
 * of an enumeration directly. The class registry is shared by the whole process, so registrations
 * outlive the test that made them.
 */
#include "engine/scene/ActionList.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/SceneBuilder.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;

namespace {

// The gap in the values is of use: Berry is second in the list but has the value 3, so a reader
// that stored the position of a name instead of its value would give 1 and fail the comparison.
enum class Flavour { Mint = 0, Berry = 3 };

// A plain record, not a Behaviour: it has no node and is only read as an element of Sweets::steps.
// Its bind lists the keys a JSON object of this type may have.
struct Step {
    Flavour flavour = Flavour::Mint;
    float time = 0;
    static void bind(ClassBuilder<Step>& c) {
        c.field("flavour", &Step::flavour);
        c.field("time", &Step::time);
    }
};

// One field for each kind of value the builder has to read: number, text, vector, colour,
// enumeration, reference to a node or a component, list of records, list of references and action
// list. The defaults matter, because an object that names no fields keeps them, as the component
// on node "b" does.
struct Sweets : Behaviour {
    int count = 1;
    float speed = 0;
    std::string label;
    Vector3 offset;
    Color tint;
    Flavour flavour = Flavour::Mint;
    Ref<Node> target;
    Ref<Sweets> partner;
    std::vector<Step> steps;
    std::vector<Ref<Sweets>> friends;
    ActionList onDone;
    // Changed by give alone and not bound as a field, so a value here proves that an action really
    // made the call.
    int received = 0;
    // A copy of label taken in onCreate. It tells whether the fields were filled before creation
    // ran: had they come later, this would be empty while label is right.
    std::string createdWithLabel;

    void onCreate() override { createdWithLabel = label; }
    void give(int n) { received += n; }

    static void bind(ClassBuilder<Sweets>& c) {
        c.field("count", &Sweets::count);
        c.field("speed", &Sweets::speed);
        c.field("label", &Sweets::label);
        c.field("offset", &Sweets::offset);
        c.field("tint", &Sweets::tint);
        c.field("flavour", &Sweets::flavour);
        c.field("target", &Sweets::target);
        c.field("partner", &Sweets::partner);
        c.field("steps", &Sweets::steps);
        c.field("friends", &Sweets::friends);
        c.field("onDone", &Sweets::onDone);
        // The name list gives the operation one argument, and an action that calls "give" with
        // another number of arguments is refused while building, as a case further down shows.
        c.op("give", &Sweets::give, {"n"});
    }
};

// Runs at each build, so the same names are registered many times over in one process and the
// registry has to accept that.
void registerTestClasses() {
    auto& r = ClassRegistry::instance();
    r.addEnum<Flavour>("Flavour", {{"Mint", Flavour::Mint}, {"Berry", Flavour::Berry}});
    r.addRecord<Step>("Step");
    r.add<Sweets>("Sweets");
}

struct Built {
    BuiltScene scene;
    std::string error;
    bool ok = false;
};

// Parses and builds without attaching anything to the world. The steps are joined by &&, so
// buildAll runs only after a successful prepare, and failed() is asked last. On failure the scene
// stays empty and only the error is of use; callers check ok first.
Built build(World& w, const char* text) {
    registerTestClasses();
    Built b;
    // The name given here is what each message begins with; no file of that name is read.
    SceneBuilder builder(w, "test.json", "");
    b.ok = builder.prepare(Json::parse(text)) && builder.buildAll() && !builder.failed();
    b.error = builder.error();
    // take() is called for a complete build only, and after the error text has been copied out of
    // the builder.
    if (b.ok) b.scene = builder.take();
    return b;
}

// Node "a" refers to "b", which stands after it, so references can't be resolved in reading order.
// The template refers to its own child, and the "set" keys of the instance name a component and
// field, with a child's name in front when the component is on a child.
const char* kScene = R"({
  "templates": [
    {"id": "tpl", "name": "Customer", "components": [{"class": "Sweets", "fields": {"label": "tpl", "partner": "#tplKid/Sweets"}}],
     "children": [{"id": "tplKid", "name": "Kid", "components": [{"class": "Sweets"}]}]}
  ],
  "nodes": [
    {"id": "a", "name": "A", "tag": "Player", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
     "components": [{"class": "Sweets", "fields": {
        "count": 4, "speed": 2.5, "label": "hello", "offset": [1, 0, -1], "tint": "#ff8000",
        "flavour": "Berry", "target": "#b", "partner": "#b/Sweets",
        "steps": [{"flavour": "Berry", "time": 2}], "friends": ["#b", null],
        "onDone": [{"target": "#b/Sweets", "call": "give", "args": [5]}, {"target": "#b", "call": "SetActive", "args": [false]}]}}]},
    {"id": "b", "name": "B", "components": [{"class": "Sweets"}]},
    {"id": "c", "name": "C1", "instance": "#tpl", "set": {"Sweets.label": "first", "Kid/Sweets.count": 7}}
  ]
})";

} // namespace

TEST(SceneBuild, FieldsReferencesRecordsAndActionLists) {
    TestWorld w;
    Built b = build(w.world(), kScene);
    ASSERT_TRUE(b.ok) << b.error;
    // Three nodes and one template give three roots: a template is not a root itself and shows up
    // only through its instance.
    ASSERT_EQ(b.scene.roots.size(), 3u);
    // Plain pointers, taken while the scene still owns the nodes. They stay good after release()
    // further down, which passes on the ownership without moving the node.
    Node* a = b.scene.roots[0].get();
    Node* bn = b.scene.roots[1].get();
    auto* s = a->getComponent<Sweets>();
    EXPECT_EQ(a->tag(), "Player");
    EXPECT_NEAR(a->localEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(s->count, 4);
    EXPECT_FLOAT_EQ(s->speed, 2.5f);
    EXPECT_EQ(s->label, "hello");
    // The middle pair of "#ff8000" is hex 80, that is 128 of 255, or about 0.502.
    EXPECT_NEAR(s->tint.g, 128.0f / 255.0f, 1e-4);
    EXPECT_EQ(s->flavour, Flavour::Berry);
    EXPECT_EQ(s->target.get(), bn);
    EXPECT_EQ(s->partner.get(), bn->getComponent<Sweets>());
    ASSERT_EQ(s->steps.size(), 1u);
    EXPECT_EQ(s->steps[0].flavour, Flavour::Berry);
    ASSERT_EQ(s->friends.size(), 2u);
    // "#b" names a node, but the list holds Sweets references, so the component of that type on
    // the node is found. The null beside it keeps its place as an empty reference, which is why
    // the size is 2.
    EXPECT_EQ(s->friends[0].get(), bn->getComponent<Sweets>());
    EXPECT_FALSE(s->friends[1]);

    // Attach to the world: created only now, with the fields in place.
    for (auto& r : b.scene.roots)
        r.release()->setParent(w->sceneRoot(), false);
    // onCreate ran inside setParent and copied the label as it was then, so "hello" here means the
    // fields were already set.
    EXPECT_EQ(s->createdWithLabel, "hello");
    // Runs both entries in turn: give(5) takes received on b from 0 to 5, then SetActive(false)
    // hides the same node.
    s->onDone.run(w.world());
    EXPECT_EQ(bn->getComponent<Sweets>()->received, 5);
    EXPECT_FALSE(bn->activeSelf());

    // The instance copied the template, with its internal reference pointing into the copy.
    Node* c = w->find("C1");
    // The instance's own name "C1" has replaced the template's "Customer", otherwise nothing would
    // be found.
    ASSERT_NE(c, nullptr);
    auto* cs = c->getComponent<Sweets>();
    // The template says "tpl"; the instance's "set" value wins.
    EXPECT_EQ(cs->label, "first");
    Node* kid = c->findChild("Kid");
    ASSERT_NE(kid, nullptr);
    // Compared with the kid under this instance. A reference copied as it stands would still point
    // at the template's own child.
    EXPECT_EQ(cs->partner.get(), kid->getComponent<Sweets>());
    EXPECT_EQ(kid->getComponent<Sweets>()->count, 7);
}

// Each document has a single fault, and the message has to lead to it: file name, path from the
// top of the document with places counted from 0, then what was expected and mostly what was
// found. For a second "door" as the second child of the first node, the path is
// nodes[0].children[1].id, and the text adds that nodes[0] had the id first.
TEST(SceneBuild, BadDataIsRefusedWithFileJsonPathAndExpectation) {
    struct Case {
        const char* scene;
        const char* message;
    } cases[] = {
        {R"({"nodes": [{"components": [{"class": "Nope"}]}]})",
         "test.json: nodes[0].components[0].class: expected a registered component class, got \"Nope\""},
        {R"({"nodes": [{"components": [{"class": "Sweets", "fields": {"cuont": 1}}]}]})",
         "test.json: nodes[0].components[0].fields.cuont: Sweets has no field \"cuont\""},
        {R"({"nodes": [{"components": [{"class": "Sweets", "fields": {"count": "x"}}]}]})",
         "test.json: nodes[0].components[0].fields.count: expected a whole number, got \"x\""},
        {R"({"nodes": [{"components": [{"class": "Sweets", "fields": {"target": "#ghost"}}]}]})",
         "test.json: nodes[0].components[0].fields.target: no object with id \"ghost\" in this file"},
        {R"({"nodes": [{"components": [{"class": "Sweets", "fields": {"flavour": "Lemon"}}]}]})",
         "test.json: nodes[0].components[0].fields.flavour: expected one of Flavour (Mint, Berry), got "
         "\"Lemon\""},
        {R"({"nodes": [{"children": [{"nmae": "x"}]}]})",
         "test.json: nodes[0].children[0].nmae: unknown key of a node"},
        {R"({"nodes": [{"id": "b", "components": [{"class": "Sweets", "fields": {"onDone": [{"target": "#b/Sweets", "call": "give", "args": []}]}}]}]})",
         "test.json: nodes[0].components[0].fields.onDone[0].args: Sweets.give takes 1 argument(s), got 0"},
        {R"({"nodes": [{"id": "b", "components": [{"class": "Sweets", "fields": {"steps": [{"time": "soon"}]}}]}]})",
         "test.json: nodes[0].components[0].fields.steps[0].time: expected a number, got \"soon\""},
        // An id given twice would point references at the wrong object, wherever the two are.
        {R"({"nodes": [{"id": "door"}, {"id": "door"}]})",
         "test.json: nodes[1].id: expected an id used once in this file, got \"door\" again (nodes[0] has "
         "it)"},
        {R"({"nodes": [{"id": "door", "children": [{"name": "Knob"}, {"id": "door"}]}]})",
         "test.json: nodes[0].children[1].id: expected an id used once in this file, got \"door\" again "
         "(nodes[0] has it)"},
        {R"({"templates": [{"id": "kid"}], "nodes": [{"id": "kid"}]})",
         "test.json: nodes[0].id: expected an id used once in this file, got \"kid\" again (templates[0] has "
         "it)"},
        {R"({"assets": [{"id": "lock", "class": "AnimatorController"}], "nodes": [{"id": "lock"}]})",
         "test.json: nodes[0].id: expected an id used once in this file, got \"lock\" again (assets[0] has "
         "it)"},
        {R"({"assets": [{"id": "a", "class": "AnimatorController"}, {"id": "a", "class": "AnimatorController"}]})",
         "test.json: assets[1].id: expected an id used once in this file, got \"a\" again (assets[0] has "
         "it)"},
        // A path met after longer and deeper ones that were read without fault holds nothing of theirs.
        {R"({"nodes": [{"components": [{"class": "Sweets", "fields": {"steps": [{"time": 1}, {"flavour": "Berry", "time": 2}], "tint": 5}}]}]})",
         "test.json: nodes[0].components[0].fields.tint: expected a colour"},
        {R"({"nodes": [{"children": [{"components": [{"class": "Sweets", "fields": {"steps": [{"time": 1}]}}]}]}, {"components": [{"class": "Sweets", "fields": {"count": "x"}}]}]})",
         "test.json: nodes[1].components[0].fields.count: expected a whole number, got \"x\""},
        {R"({"nodes": [{"transform": {"position": [1, 2, 3], "spin": [0, 0, 0]}}]})",
         "test.json: nodes[0].transform.spin: unknown key of a transform"},
        {R"({"nodes": [{"transform": {"rotation": [1, 2]}}]})",
         "test.json: nodes[0].transform.rotation: expected a vector [x, y, z], got [1,2]"},
        // The level build's note of a file's sources is read past only as a string; a near miss
        // of its name is an unknown key like any other.
        {R"({"generated": {"by": "hand"}, "nodes": []})",
         "test.json: generated: expected a note of the file's sources (a string), got {\"by\":\"hand\"}"},
        {R"({"genrated": "by hand", "nodes": []})", "test.json: genrated: unknown key"},
    };
    for (auto& c : cases) {
        // A new world for each case, so the check for an empty scene root can't be upset by the
        // case before.
        TestWorld w;
        Built b = build(w.world(), c.scene);
        EXPECT_FALSE(b.ok) << c.scene;
        // Finding the text at place 0 makes this a test of the beginning only. A case may
        // therefore leave off the end of a message, as the one for the colour does.
        EXPECT_EQ(b.error.rfind(c.message, 0), 0u) << "got: " << b.error;
        // A refused document leaves no half-built nodes behind in the world.
        EXPECT_TRUE(w->sceneRoot()->children().empty());
    }
}

// An enumeration registered again is read with its new members, also by a field type that has
// read it before (types keep the description they found).
TEST(SceneBuildTest, AnEnumerationRegisteredAgainIsReadWithItsNewMembers) {
    // Declared inside the test, so no other test can have registered this type before.
    enum class Topping { Sprinkles, Nuts };
    auto& r = ClassRegistry::instance();
    // Fetched before the first registration and used through both. The later checks go through
    // this one description, so it has to look up the members anew instead of keeping a first
    // answer.
    const TypeInfo& type = typeOf<Topping>();
    DecodeContext ctx;
    Topping t{};
    r.addEnum<Topping>("Topping", {{"Sprinkles", Topping::Sprinkles}});
    EXPECT_TRUE(type.decode(&t, Json("Sprinkles"), ctx));
    // Refused while only Sprinkles is known. This also makes the type look up the old member list,
    // which is the state the second registration has to replace.
    EXPECT_FALSE(type.check(Json("Nuts"), ctx));
    r.addEnum<Topping>("Topping", {{"Sprinkles", Topping::Sprinkles}, {"Nuts", Topping::Nuts}});
    // A context of its own, so the error printed on a failure is not mixed with the refusal above.
    DecodeContext again;
    EXPECT_TRUE(type.decode(&t, Json("Nuts"), again)) << again.error();
    // The decode of "Sprinkles" had left t at the first member, so this shows that the second
    // decode wrote to it.
    EXPECT_EQ(t, Topping::Nuts);
    EXPECT_EQ(type.describe(), "one of Topping (Sprinkles, Nuts)");
}
