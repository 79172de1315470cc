// The generic pieces that wire a level together: carriers that take what enters them, a load
// that says where it landed, trigger volumes that run action lists for the bodies that count,
// and the outline that animates a prepared piece into place when its own piece arrives.

#include "engine/anim/Tween.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "machines/DoActionOnTriggerObject.hpp"
#include "machines/MachineRig.hpp"
#include "machines/MoveAnimation.hpp"
#include "machines/MySimpleAttach.hpp"
#include "machines/OnTriggerAndCollision.hpp"
#include "machines/PickObjects.hpp"
#include "support/SceneFixture.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

using namespace candy;
using namespace candy::test;

namespace {

// Counts how often an action list called it.
struct TriggerTally : Behaviour {
    int hits = 0;
    void Hit() { ++hits; }
    static void bind(ClassBuilder<TriggerTally>& c) { c.op("Hit", &TriggerTally::Hit); }
};

int count(MemoryLogSink& log, std::string_view text) {
    int n = 0;
    for (auto& e : log.entries())
        n += e.text == text;
    return n;
}

// A trigger volume "Gate" with `component` (class and fields, its action list calling the tally)
// and a body "Target".
struct TriggerScene {
    TestWorld w;
    TriggerTally* tally = nullptr;
    // The name "Target" returns the node loaded as "#x", so a body made this way is the very
    // object that the component's fields refer to. Any other name gets a new node, and a
    // BoxCollider already there is reused.
    Collider* body(const std::string& name, const std::string& tag) {
        Node* n = name == "Target" ? w->find("Target") : w.node(name);
        n->setTag(tag);
        auto* c = n->getComponent<BoxCollider>();
        return c ? c : n->addComponent<BoxCollider>();
    }
    // Builds the scene text around the class, loads it and returns the gate's component. The
    // fields are a bare JSON fragment without outer braces: "useTag": true with the list
    // "On_Trigger" becomes {"useTag": true, "On_Trigger": [...]}. An empty fragment drops the
    // comma too, which would otherwise break the JSON.
    template <class T> T* load(const std::string& cls, const std::string& fields, const std::string& list) {
        // The scene names TriggerTally by string, so the class has to be registered before the
        // text is loaded.
        ClassRegistry::instance().add<TriggerTally>("TriggerTally");
        loadSceneText(w, R"({"nodes": [{"id": "gate", "name": "Gate", "components": [{"class": ")" + cls +
                             R"(", "fields": {)" + fields + (fields.empty() ? "" : ", ") + "\"" + list +
                             R"(": [{"target": "#k/TriggerTally", "call": "Hit"}]}}]},
                      {"id": "x", "name": "Target"},
                      {"id": "k", "name": "Tally", "components": [{"class": "TriggerTally"}]}]})");
        tally = w->find("Tally")->getComponent<TriggerTally>();
        return w->find("Gate")->getComponent<T>();
    }
};

} // namespace

TEST(MySimpleAttach, AttachesEverythingButTriggerMarkersCaseSensitively) {
    struct Case {
        const char* name;
        bool attached;
    } cases[] = {{"Sphere trg 2", false}, {"Sphere", true}, {"Sphere TRG", true}, {"trg", false}};
    for (auto& c : cases) {
        MachineRig r;
        r.root->setPosition({1, 2, 3});
        auto* a = r.root->addComponent<MySimpleAttach>();
        Node* o = r.w.node(c.name);
        o->setPosition({4, 0, 0});
        a->onTriggerEnter(*o->addComponent<BoxCollider>());
        EXPECT_EQ(o->parent() == r.root, c.attached) << c.name;
        // The root stands at x 1, so a reparenting that kept the local position would put the node
        // at x 5.
        EXPECT_NEAR(o->position().x, 4, 1e-5) << c.name; // the world pose is kept
        EXPECT_TRUE(r.loggedStarting(std::string("Machine is triggered by no more ") + c.name)) << c.name;
        // A second entry attaches it again, harmlessly.
        a->onTriggerEnter(*o->getComponent<BoxCollider>());
        EXPECT_EQ(o->parent() == r.root, c.attached) << c.name;
    }
}

TEST(PickObjects, SaysWhetherTheLoadLandedOnTheLoader) {
    MachineRig r;
    auto* p = r.root->addComponent<PickObjects>();
    Node* ground = r.w.node("Ground");
    Node* loader = r.w.node("Loader");
    loader->setTag("Loader");
    Collision hit;
    hit.other = ground;
    p->onCollisionEnter(hit);
    hit.other = loader;
    p->onCollisionEnter(hit);
    auto e = r.w.log().entries();
    // Guards the size() - 2 below, which would wrap round to a huge index on a shorter log.
    ASSERT_GE(e.size(), 2u);
    EXPECT_EQ(e[e.size() - 2].text, "Mission Failed");
    EXPECT_EQ(e.back().text, "Mission Done");
}

TEST(DoActionOnTriggerObject, TheTagTestWinsOverTheObjectTest) {
    struct Case {
        const char* tag;     // TriggerObjectTag
        bool target;         // TriggerTargeObject set to Target
        const char* body;    // who enters
        const char* bodyTag; // with this tag
        int hits;
    } cases[] = {
        {"Player", true, "Target", "Untagged", 1}, // the untagged target
        {"Player", true, "Other", "Player", 1},    // any body tagged Player
        {"Player", true, "Target", "Enemy", 0},    // the target with another tag: never
        {"Player", true, "Other", "Untagged", 0},  {"Player", false, "Target", "Untagged", 0},
        {"", true, "Target", "Enemy", 1}, // no tag: the object test for every body
        {"", true, "Other", "Player", 0},          {"", false, "Target", "Untagged", 0},
    };
    for (auto& c : cases) {
        TriggerScene s;
        // The tag field is written even when it is empty; the object field is left out when unused
        // and keeps its default.
        std::string fields = std::string(R"("TriggerObjectTag": ")") + c.tag + "\"" +
                             (c.target ? R"(, "TriggerTargeObject": "#x")" : "");
        auto* d = s.load<DoActionOnTriggerObject>("DoActionOnTriggerObject", fields, "DoAction");
        Collider* b = s.body(c.body, c.bodyTag);
        d->onTriggerEnter(*b);
        d->onTriggerStay(*b); // not the moment that counts
        d->onTriggerExit(*b);
        EXPECT_EQ(s.tally->hits, c.hits) << c.tag << " " << c.body << " " << c.bodyTag;
        EXPECT_EQ(count(s.w.log(), "Caller nameGate"), c.hits);
        // *c.tag is the first character, which is zero for an empty tag. With neither test set up
        // the body's tag is not logged at all; otherwise it appears once, although three moments
        // were sent.
        bool anyCheck = *c.tag || c.target;
        EXPECT_EQ(count(s.w.log(), c.bodyTag), anyCheck ? 1 : 0); // the other's tag, then the tests
    }
}

TEST(DoActionOnTriggerObject, WarnsBeforeTheFirstFrameAndAnswersOnlyItsMoment) {
    TriggerScene s;
    auto* d = s.load<DoActionOnTriggerObject>(
        "DoActionOnTriggerObject", R"("TriggerObjectTag": "Player", "CurrentTrigger": "Stay")", "DoAction");
    s.w.frames(1);
    EXPECT_EQ(count(s.w.log(), "No tag or object given"), 1);
    Collider* b = s.body("Kid", "Player");
    d->onTriggerEnter(*b);
    d->onTriggerExit(*b);
    EXPECT_EQ(s.tally->hits, 0);
    // There is no latch between calls: three stays in a row run the list three times.
    for (int i = 0; i < 3; ++i)
        d->onTriggerStay(*b);
    EXPECT_EQ(s.tally->hits, 3);
}

TEST(OnTriggerAndCollision, EnterStayAndExitFollowTheirTruthTable) {
    // The fields pick the moment and the filter, and hits sums all three handlers. Hiding needs a
    // body tagged Player: with useTag off such a body scores 2 on enter, one run that an untagged
    // body gets as well and one that comes with the hiding. With useTag and usefade both on,
    // entering alone scores 0 and hiding brings it to 1.
    struct Case {
        bool useTag, usefade, hide;
        const char* moment;
        const char* bodyTag;
        int hits;
        bool hidden;
    } cases[] = {
        {false, false, false, "EnterCase", "Untagged", 1, false}, // every body
        {true, false, false, "EnterCase", "Player", 1, false},
        {true, false, false, "EnterCase", "Untagged", 0, false},
        {true, true, false, "EnterCase", "Player", 0, false}, // let through quietly
        {true, true, false, "StayCase", "Player", 1, false},
        {true, true, false, "ExitCase", "Player", 1, false},
        {true, false, false, "ExitCase", "Untagged", 0, false},
        {false, false, false, "StayCase", "Untagged", 1, false},
        {false, false, true, "EnterCase", "Player", 2, true}, // hidden, then twice
        {false, false, true, "EnterCase", "Untagged", 1, false},
        {true, false, true, "EnterCase", "Player", 1, true},
        {true, true, true, "EnterCase", "Player", 1, true},
    };
    for (auto& c : cases) {
        TriggerScene s;
        std::string fields =
            fmt::format(R"("useTag": {}, "usefade": {}, "hide_otherobect": {}, "onTrigger": "{}")", c.useTag,
                        c.usefade, c.hide, c.moment);
        auto* t = s.load<OnTriggerAndCollision>("OnTriggerAndCollision", fields, "On_Trigger");
        Collider* b = s.body("Kid", c.bodyTag);
        t->onTriggerEnter(*b);
        t->onTriggerStay(*b);
        t->onTriggerExit(*b);
        EXPECT_EQ(s.tally->hits, c.hits) << fields << " " << c.bodyTag;
        EXPECT_EQ(!b->node().activeSelf(), c.hidden) << fields << " " << c.bodyTag;
    }
}

namespace {

// An outline "Wall2Outline" under "Site" with its prepared piece "Target" hidden somewhere else.
struct OutlineScene {
    // Members are initialised in the order they are declared: s first, then m, whose load()
    // creates the nodes that outline and ready are taken from. Moving ready above m would look for
    // Target before the scene is loaded.
    TriggerScene s;
    MoveAnimation* m =
        s.load<MoveAnimation>("MoveAnimation", R"("ObjectToMove": "#x")", "CallBackOnComplete");
    Node* outline = m ? &m->node() : nullptr;
    Node* site = s.w.node("Site");
    Node* ready = s.w->find("Target");
    OutlineScene() {
        // Renames the loaded Gate, since the match against arriving pieces uses the outline's own
        // name.
        outline->setName("Wall2Outline");
        site->setPosition({10, 0, 0});
        outline->setParent(site, false);
        // With Site at x 10 the outline stands at (11, 0.5, 2) in the world; the tests compare the
        // piece in Site's space, where the goal is (1, 0.5, 2).
        outline->setLocalPosition({1, 0.5f, 2});
        outline->setLocalEulerAngles({0, 90, 0});
        outline->setLocalScale({2, 1, 1});
        outline->addComponent<BoxCollider>()->isTrigger = true;
        ready->setPosition({0, 3, 0});
        ready->setActive(false);
    }
};

} // namespace

TEST(MoveAnimation, TheOutlineMatchesByCaseSensitiveSubstring) {
    struct Case {
        const char* piece;
        // True when the outline's name contains the piece's name: "Wall" is found in
        // "Wall2Outline", "wall2" is not because of its case.
        bool moves;
    } cases[] = {{"Wall2", true}, {"Wall", true}, {"wall2", false}, {"Wall3", false}};
    for (auto& c : cases) {
        OutlineScene o;
        o.s.w.frames(1);
        Node* piece = o.s.w.node(c.piece);
        auto* box = piece->addComponent<BoxCollider>();
        o.m->onTriggerEnter(*box);
        EXPECT_EQ(o.ready->activeSelf(), c.moves) << c.piece;
        // A match turns off both colliders, the piece's and the outline's; a miss leaves both on,
        // so another piece can still be tried.
        EXPECT_EQ(box->enabled(), !c.moves) << c.piece;
        EXPECT_EQ(o.outline->getComponent<BoxCollider>()->enabled(), !c.moves) << c.piece;
        EXPECT_TRUE(o.s.w.log().entries().size() > 0);
        EXPECT_EQ(count(o.s.w.log(),
                        std::string("Wall2Outline *********  is Triggered by no more than a  : ") + c.piece),
                  1);
    }
}

// Time adds up from the trigger: the checks fall at 1.05 s, 3.55 s, 6.15 s, 6.65 s and 8.65 s. The
// rise takes the first second, from y 3 to 5, then the glide runs until 6 s, and the outline goes
// at about 6.5 s.
TEST(MoveAnimation, RisesThenSettlesIntoTheOutlineAndCallsBackOnce) {
    OutlineScene o;
    o.s.w.frames(1);
    o.m->onTriggerEnter(*o.s.w.node("Wall2")->addComponent<BoxCollider>());
    EXPECT_EQ(o.ready->parent(), o.site);
    EXPECT_NEAR(o.ready->position().y, 3, 1e-4); // world pose kept
    o.s.w.seconds(1.05);
    // At an even pace 0.05 s of the 5 s glide would cover 1 % of the 4.5 down to y 0.5, about
    // 0.045, which the tolerance has to allow for.
    EXPECT_NEAR(o.ready->localPosition().y, 5, 0.15); // risen; the glide down has just begun
    o.s.w.seconds(2.5);
    EXPECT_NEAR(o.ready->localScale().x, 2, 1e-3); // the scale (2 s) is done, the glide (5 s) not
    EXPECT_EQ(o.s.tally->hits, 0);
    o.s.w.seconds(2.6); // 6.15 s in: the glide ended at 6 s
    EXPECT_EQ(o.s.tally->hits, 1);
    EXPECT_NEAR(o.ready->localPosition().x, 1, 1e-3);
    EXPECT_NEAR(o.ready->localPosition().z, 2, 1e-3);
    EXPECT_NEAR(signedAngle(o.ready->localEulerAngles().y), 90, 0.1);
    ASSERT_NE(o.s.w->find("Site/Wall2Outline"), nullptr); // destroyed half a second later
    o.s.w.seconds(0.5);
    EXPECT_EQ(o.s.w->find("Site/Wall2Outline"), nullptr);
    // Waits well past the outline's removal, to show that no second call comes once the node that
    // carried the MoveAnimation is gone.
    o.s.w.seconds(2);
    EXPECT_EQ(o.s.tally->hits, 1);
}
