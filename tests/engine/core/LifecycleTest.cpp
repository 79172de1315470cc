/*
 * Records the order in which a world calls its components' hooks, and checks node destruction,
 * parenting and search. Tracer writes a line to the current test's list for each hook, and the
 * tests compare that list with the expected sequence. Creating and enabling happen as soon as a
 * node is active in the hierarchy, while start and update wait for a frame. Destruction is only
 * asked for by destroy and carried out at the end of the frame.
 */
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;

namespace {

// Points at the running test's list, because the world creates the tracers and they have no other
// way to reach it. It is null outside a Lifecycle test, so a Tracer may only be used within one.
std::vector<std::string>* gTrace = nullptr;

struct Tracer : Behaviour {
    // Hooks that run while the component is being added still see this default, since a test can
    // set the label only afterwards.
    std::string label = "t";
    void add(const std::string& what) { gTrace->push_back(label + "." + what); }
    void onCreate() override { add("create"); }
    void onEnable() override { add("enable"); }
    void onDisable() override { add("disable"); }
    void onStart() override { add("start"); }
    void onUpdate() override { add("update"); }
    void onDestroy() override { add("destroy"); }
};

struct Early : Tracer {
    // The lower number goes first, so this class comes before a plain Tracer.
    static constexpr int kExecutionOrder = -10;
};

// Overrides no hook at all, so the world has no reason to visit it each frame.
struct Idle : Behaviour {};

class Lifecycle : public ::testing::Test {
  protected:
    // The world is a local of the test body and is gone before TearDown, so hooks called while it
    // is torn down still find the list.
    void SetUp() override { gTrace = &trace; }
    void TearDown() override { gTrace = nullptr; }
    std::vector<std::string> trace;
};

} // namespace

TEST_F(Lifecycle, CreateEnableStartUpdateInFrameOrder) {
    TestWorld w;
    Node* n = w.node("n");
    auto* t = n->addComponent<Tracer>();
    t->label = "a";
    // The component is created and enabled when added to an active node: it got its label too late.
    EXPECT_EQ(trace, (std::vector<std::string>{"t.create", "t.enable"}));
    trace.clear();
    w.frames(2);
    // Start comes once, in the first frame and before that frame's update. The second frame brings
    // an update only.
    EXPECT_EQ(trace, (std::vector<std::string>{"a.start", "a.update", "a.update"}));
}

TEST_F(Lifecycle, HiddenParentDelaysCreateAndShowHideToggleEnable) {
    TestWorld w;
    Node* parent = w.node("parent");
    parent->setActive(false);
    Node* child = w.node("child", parent);
    child->addComponent<Tracer>();
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->setActive(true);
    parent->setActive(false);
    parent->setActive(true);
    // Create runs once, on the first activation. Later hiding and showing gives only disable and
    // enable.
    EXPECT_EQ(trace, (std::vector<std::string>{"t.create", "t.enable", "t.disable", "t.enable"}));
}

TEST_F(Lifecycle, ExecutionOrderSortsCreationWithinOneActivation) {
    TestWorld w;
    Node* root = w.node("root");
    // With the root hidden no hook runs yet, so both labels are set before anything is traced.
    root->setActive(false);
    w.node("a", root)->addComponent<Tracer>()->label = "late";
    w.node("b", root)->addComponent<Early>()->label = "early";
    root->setActive(true);
    // Node a comes first in the scene, yet the tracer on b goes first by its order of -10. Each
    // component is created and enabled before the next one is created.
    EXPECT_EQ(trace,
              (std::vector<std::string>{"early.create", "early.enable", "late.create", "late.enable"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToEndOfFrame) {
    TestWorld w;
    Node* n = w.node("n");
    auto* t = n->addComponent<Tracer>();
    Ref<Node> ref(n);
    w->destroy(n);
    // Until a frame has run, the node can still be reached through the Ref and by name.
    EXPECT_TRUE(ref);
    EXPECT_EQ(w->find("n"), n);
    w.frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(w->find("n"), nullptr);
    EXPECT_EQ(trace.back(), "t.destroy");
    (void)t;
}

TEST_F(Lifecycle, DestroyAfterDelayUsesScaledTime) {
    TestWorld w;
    Ref<Node> ref(w.node("n"));
    w->destroyAfter(ref.get(), 1.0f);
    w->clock().timeScale = 0;
    // 100 frames are more than the one second asked for, but at time scale 0 none of it counts.
    w.frames(100);
    EXPECT_TRUE(ref);
    w->clock().timeScale = 1;
    // Sixty frames make up the second, and one more allows for the removal itself.
    w.frames(61);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, IdleComponentsAreNotVisited) {
    TestWorld w;
    for (int i = 0; i < 100; ++i)
        w.node("n")->addComponent<Idle>();
    w.frames(1);
    EXPECT_EQ(w->liveUpdateCount(), 0u);
}

TEST(Transform, SetParentKeepsOrResetsWorldPose) {
    TestWorld w;
    Node* p = w.node("p");
    p->setPosition({10, 0, 0});
    p->setLocalEulerAngles({0, 90, 0});
    Node* c = w.node("c");
    c->setPosition({1, 2, 3});
    // With true the world pose is kept, so the local one must be worked out anew. The parent is
    // both shifted and turned, so undoing the shift alone would not pass.
    c->setParent(p, true);
    EXPECT_NEAR(c->position().x, 1, 1e-4);
    EXPECT_NEAR(c->position().y, 2, 1e-4);
    EXPECT_NEAR(c->position().z, 3, 1e-4);
    Node* d = w.node("d");
    d->setPosition({0, 0, 1});
    // With false the local values are kept and the world pose changes, giving x = 10 + 1 = 11 and
    // z = 0.
    d->setParent(p, false);
    // Local (0, 0, 1) under a parent turned 90 degrees about y lies along +x from it.
    EXPECT_NEAR(d->position().x, 11, 1e-4);
    EXPECT_NEAR(d->position().z, 0, 1e-4);
}

TEST(Transform, FindByNameAndPath) {
    TestWorld w;
    Node* canvas = w.node("Canvas");
    Node* pause = w.node("Pause", canvas);
    Node* resume = w.node("Resume", pause);
    pause->setActive(false);
    EXPECT_EQ(w->find("Canvas/Pause/Resume"), resume);
    EXPECT_EQ(w->find("Resume"), resume);
    // Resume is active itself, but its parent is hidden. Inactive nodes are found unless the
    // second argument is false, and the whole chain of parents counts.
    EXPECT_EQ(w->find("Resume", false), nullptr);
    EXPECT_EQ(resume->path(), "Canvas/Pause/Resume");
}

TEST_F(Lifecycle, DestroyingANodeAndItsChildInOneFrame) {
    TestWorld w;
    Node* parent = w.node("parent");
    Node* child = w.node("child", parent);
    child->addComponent<Tracer>();
    // The child first: destroying the parent frees it before the outer one is looked at.
    w->destroy(child);
    w->destroy(parent);
    // The Ref is taken after destroy was called, which works because the parent lives until the
    // frame ends.
    Ref<Node> ref(parent);
    w.frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(trace.back(), "t.destroy");
}
