// Components are found by their class id: the same answers as a dynamic_cast would give, for
// registered and code-only classes, base classes, interfaces beside Behaviour, and nodes whose
// components come and go.

#include "engine/physics/Collider.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;

namespace {

// Three classes that exist only in code. Derived reaches Behaviour through Base while Other
// derives from it directly, so a lookup for Base has to accept a Derived and refuse an Other.
struct Base : Behaviour {};
struct Derived : Base {};
struct Other : Behaviour {};

} // namespace

TEST(ComponentLookup, FindsByClassBaseAndInterface) {
    TestWorld w;
    Node* n = w.node("n");
    // The order of adding matters: all four components match Behaviour, so the query for it below
    // must return Other, the first one added.
    auto* other = n->addComponent<Other>();
    auto* derived = n->addComponent<Derived>();
    auto* box = n->addComponent<BoxCollider>();
    auto* renderer = n->addComponent<MeshRenderer>();

    EXPECT_EQ(n->getComponent<Other>(), other);
    EXPECT_EQ(n->getComponent<Derived>(), derived);
    EXPECT_EQ(n->getComponent<Base>(), derived); // a code-only base class
    EXPECT_EQ(n->getComponent<Collider>(), box); // a registered abstract base
    EXPECT_EQ(n->getComponent<BoxCollider>(), box);
    EXPECT_EQ(n->getComponent<SphereCollider>(), nullptr);
    // A second base can sit at a different address inside the object, so the lookup has to return
    // the adjusted MeshSource pointer. The static_cast gives the address to compare with.
    EXPECT_EQ(n->getComponent<MeshSource>(), static_cast<MeshSource*>(renderer)); // beside Behaviour
    EXPECT_EQ(n->getComponent<Behaviour>(), other);
    // Both arguments are passed as plain Behaviour pointers, so the answer has to come from the
    // class of the object itself; a mismatch gives null.
    EXPECT_EQ(componentCast<Base>(static_cast<Behaviour*>(other)), nullptr);
    EXPECT_EQ(componentCast<const Base>(static_cast<const Behaviour*>(derived)), derived);

    // Asked again, the answers come from what was learnt and stay the same.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(n->getComponent<Base>(), derived);
        EXPECT_EQ(n->getComponent<SphereCollider>(), nullptr);
    }
}

TEST(ComponentLookup, RegisteredClassesCarryTheirIds) {
    const ClassInfo* info = ClassRegistry::instance().find("BoxCollider");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->typeId, TypeIds::of<BoxCollider>());
    TestWorld w;
    auto* box = w.node("n")->addComponent<BoxCollider>();
    EXPECT_EQ(box->typeId(), info->typeId);
    // Without this check, the equalities above would also hold if every class shared one id.
    EXPECT_NE(TypeIds::of<BoxCollider>(), TypeIds::of<SphereCollider>());
}

TEST(ComponentLookup, IdsStayBesideTheirComponentsAsTheyComeAndGo) {
    TestWorld w;
    Node* n = w.node("n");
    auto* first = n->addComponent<Other>();
    auto* middle = n->addComponent<Derived>();
    n->addComponent<BoxCollider>();
    // Removing the first two moves the box from index 2 to index 0. If the ids did not move along
    // with the components, index 0 would still read as Other and the lookup would return the wrong
    // object.
    w->destroy(first);
    w->destroy(middle);
    w.frames(1);
    ASSERT_EQ(n->components().size(), 1u);
    EXPECT_EQ(n->getComponent<Other>(), nullptr);
    EXPECT_EQ(n->getComponent<Base>(), nullptr);
    EXPECT_NE(n->getComponent<BoxCollider>(), nullptr);
    // Base was just looked up here and not found; that answer must not outlive the arrival of a
    // matching component.
    auto* again = n->addComponent<Derived>();
    EXPECT_EQ(n->getComponent<Base>(), again);
}

TEST(ComponentLookup, ChildrenAndParentsInHierarchyOrder) {
    TestWorld w;
    Node* root = w.node("root");
    Node* a = w.node("a", root);
    Node* b = w.node("b", root);
    Node* hidden = w.node("hidden", root);
    hidden->setActive(false);
    auto* inA = a->addComponent<Derived>();
    auto* inB = b->addComponent<Base>();
    auto* inHidden = hidden->addComponent<Derived>();

    EXPECT_EQ(root->getComponentInChildren<Base>(), inA);
    // The search upwards starts at the node itself: b holds the match, its parent holds none.
    EXPECT_EQ(b->getComponentInParent<Base>(), inB);
    EXPECT_EQ(root->getComponentInChildren<Other>(), nullptr);
    std::vector<Base*> shown, all;
    // The vector's element type picks the class to look for. By default inactive nodes are left
    // out; passing true brings in the one under hidden.
    root->getComponentsInChildren(shown);
    root->getComponentsInChildren(all, true);
    EXPECT_EQ(shown, (std::vector<Base*>{inA, inB}));
    EXPECT_EQ(all, (std::vector<Base*>{inA, inB, inHidden}));
    // b is missing here because its component is a plain Base, which is not a Derived.
    EXPECT_EQ(w->findComponents<Derived>(true), (std::vector<Derived*>{inA, inHidden}));
}

TEST(ComponentLookup, AComponentKnowsItsRegisteredClassHoweverItWasMade) {
    TestWorld w;
    Node* n = w.node("n");
    const ClassRegistry& registry = ClassRegistry::instance();
    const ClassInfo* box = registry.find("BoxCollider");
    ASSERT_NE(box, nullptr);
    Behaviour* fromData = registry.addComponent(*n, *box); // as a scene file makes it
    auto* inCode = n->addComponent<BoxCollider>();
    auto* codeOnly = n->addComponent<Derived>();
    EXPECT_EQ(fromData->classInfo(), box);
    EXPECT_EQ(inCode->classInfo(), box);
    EXPECT_EQ(fromData->typeId(), inCode->typeId());
    // A class without registration has no ClassInfo but still gets an id, which is what lets
    // lookups find it.
    EXPECT_EQ(codeOnly->classInfo(), nullptr);
    EXPECT_NE(codeOnly->typeId(), TypeIds::kNone);
    std::vector<BoxCollider*> boxes;
    n->getComponentsInChildren(boxes);
    // The cast is valid because fromData was made from the BoxCollider entry. Both ways of adding
    // give one list, in the order added.
    EXPECT_EQ(boxes, (std::vector<BoxCollider*>{static_cast<BoxCollider*>(fromData), inCode}));
}
