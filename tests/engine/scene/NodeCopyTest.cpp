/*
 * Copies node trees and checks where each reference in the copy ends up: assets stay shared,
 * references into the tree move to the copy, and references out of it keep their target. The first
 * test loads a template holding all of these, then puts the instance built from the file and one
 * made by instantiate through the same checks. The second feeds names and numbers for an
 * enumeration through the scene reader.
 */
#include "engine/scene/ActionList.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "support/SceneFixture.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;

namespace {

struct Paint : Asset {};

enum class Shape { Round = 0, Square = 7 };

struct Holder : Behaviour {
    Ref<Paint> paint;         // a stored asset reference
    Ref<Node> inner, outside; // nodes inside and outside the copied tree
    Ref<Holder> innerPart, outsidePart;
    std::vector<Ref<Node>> many; // references in a list
    ActionList onDone;           // a call whose target is inside the tree
    Shape shape = Shape::Round;
    int calls = 0;
    Paint* skin_ = nullptr; // reached only through a property, as a renderer's material is

    void hit() { ++calls; }
    static void bind(ClassBuilder<Holder>& c) {
        c.field("paint", &Holder::paint);
        c.field("inner", &Holder::inner);
        c.field("outside", &Holder::outside);
        c.field("innerPart", &Holder::innerPart);
        c.field("outsidePart", &Holder::outsidePart);
        c.field("many", &Holder::many);
        c.field("onDone", &Holder::onDone);
        c.field("shape", &Holder::shape);
        // No field is registered for skin_, so this property is the one registered way to it: the
        // getter wraps the raw pointer in a Ref and the setter unwraps it.
        c.property<Ref<Paint>>(
            "skin", [](const Holder& h) { return Ref<Paint>(h.skin_); },
            [](Holder& h, const Ref<Paint>& p) {
                h.skin_ = p.get();
                return std::string();
            });
        c.op("hit", &Holder::hit);
    }
};

// Each test calls this first. The registry is one shared instance, so a run of both tests
// registers the same names twice.
void registerCopyClasses() {
    auto& r = ClassRegistry::instance();
    r.addEnum<Shape>("Shape", {{"Round", Shape::Round}, {"Square", Shape::Square}});
    r.add<Paint>("Paint");
    r.add<Holder>("Holder");
}

// A template whose root holds every kind of reference, copied once by the scene file.
const char* kScene = R"({
  "assets": [{"id": "red", "class": "Paint"}],
  "templates": [
    {"id": "tpl", "name": "Customer", "components": [{"class": "Holder", "fields": {
        "paint": "#red", "skin": "#red", "inner": "#arm", "innerPart": "#arm/Holder",
        "outside": "#shop", "outsidePart": "#shop/Holder", "many": ["#arm", "#shop", "#tpl", null],
        "shape": 7, "onDone": [{"target": "#arm/Holder", "call": "hit", "args": []}]}}],
     "children": [{"id": "arm", "name": "Arm", "components": [{"class": "Holder"}]}]}
  ],
  "nodes": [
    {"id": "shop", "name": "Shop", "components": [{"class": "Holder", "fields": {"shape": "Square"}}]},
    {"id": "c1", "name": "Customer1", "instance": "#tpl"}
  ]
})";

// Call this once for each copy: it runs onDone, which takes the counter in the copy's Arm from 0
// to 1, and a second call would find 2. A failed ASSERT leaves only this function, and the calling
// test goes on.
void expectCopyOf(Node& copy, Node& original, Node& shop, Paint* red) {
    auto* h = copy.getComponent<Holder>();
    Node* arm = copy.findChild("Arm");
    ASSERT_NE(h, nullptr);
    ASSERT_NE(arm, nullptr);
    EXPECT_NE(&copy, &original);
    EXPECT_EQ(h->paint.get(), red);
    EXPECT_EQ(h->skin_, red);
    EXPECT_EQ(h->inner.get(), arm);
    EXPECT_EQ(h->innerPart.get(), arm->getComponent<Holder>());
    EXPECT_EQ(h->outside.get(), &shop);
    EXPECT_EQ(h->outsidePart.get(), shop.getComponent<Holder>());
    ASSERT_EQ(h->many.size(), 4u);
    EXPECT_EQ(h->many[0].get(), arm);
    EXPECT_EQ(h->many[1].get(), &shop);
    // The entry "#tpl" names the template's own root, so in the copy it must become the copy's
    // root.
    EXPECT_EQ(h->many[2].get(), &copy);
    EXPECT_FALSE(h->many[3]);
    EXPECT_EQ(h->shape, Shape::Square);
    h->onDone.run(copy.world());
    EXPECT_EQ(arm->getComponent<Holder>()->calls, 1);
    // Had the action kept its target in the template, the call would have landed here and this
    // would be 1.
    EXPECT_EQ(original.findChild("Arm")->getComponent<Holder>()->calls, 0);
}

} // namespace

TEST(NodeCopy, CopiesKeepAssetsMapInnerReferencesAndKeepOuterOnes) {
    registerCopyClasses();
    TestWorld w;
    test::loadSceneText(w, kScene);
    Node* tpl = w->templateRoot()->findChild("Customer");
    Node* shop = w->find("Shop");
    Node* c1 = w->find("Customer1");
    ASSERT_NE(tpl, nullptr);
    ASSERT_NE(c1, nullptr);
    // The copies are compared with this address, so an equal but separate Paint would fail.
    Paint* red = tpl->getComponent<Holder>()->paint.get();
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(tpl->getComponent<Holder>()->skin_, red);
    EXPECT_EQ(shop->getComponent<Holder>()->shape, Shape::Square);

    // The scene file's instance, and a copy made while the game runs.
    expectCopyOf(*c1, *tpl, *shop, red);
    Node* c2 = w->instantiate(*tpl, nullptr);
    expectCopyOf(*c2, *tpl, *shop, red);
}

TEST(NodeCopy, EnumerationsByNameOrValue) {
    registerCopyClasses();
    // Each value is pasted into the JSON as it stands, so its inner quotes decide between a name
    // and a number. Round is 0 and Square is 7: 3 lies between them and is still refused, and
    // "square" fails because names are matched by case.
    struct Case {
        const char* value;
        const char* error; // "" when it is taken
    } cases[] = {
        {"\"Square\"", ""},
        {"7", ""},
        {"0", ""},
        {"3", "expected one of Shape (Round, Square), got 3"},
        {"-1", "expected one of Shape (Round, Square), got -1"},
        {"7.5", "expected one of Shape (Round, Square), got 7.5"},
        {"18446744073709551615", "got 18446744073709551615"},
        {"\"square\"", "got \"square\""},
    };
    for (auto& c : cases) {
        TestWorld w;
        std::string scene =
            std::string(R"({"nodes": [{"components": [{"class": "Holder", "fields": {"shape": )") + c.value +
            "}}]}]}";
        std::string error = test::sceneError(w, scene);
        // An empty expectation needs its own comparison: find("") returns 0 for any string, so the
        // other branch would accept every error.
        if (*c.error == '\0')
            EXPECT_EQ(error, "") << c.value;
        else
            EXPECT_NE(error.find(c.error), std::string::npos) << c.value << " gave: " << error;
    }
}
