/*
 * Steps a simulated pointer over small canvases and checks which node is hit and which handlers
 * run, in what order. Boxes are given as x, y, width, height relative to their parent, and each
 * pointerStep passes a position and whether the pointer is held. Probe components append to a
 * journal owned by the test, so events from different nodes land in one list and their order can
 * be compared. The button tests count listener calls instead, and the first test asks uiHitTest
 * directly without any pointer step.
 */
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/UiEventSystem.hpp"
#include "engine/ui/UiQuery.hpp"
#include "support/UiBuild.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace candy;
using namespace candy::test;

namespace {

// Writes every pointer event it gets as "node:event" into a shared journal.
struct Probe : Behaviour {
    // Borrowed from the test and dereferenced unchecked in note(), so it must be set before the
    // first pointer step; probe() does that.
    std::vector<std::string>* journal = nullptr;
    void note(const char* what) { journal->push_back(node().name() + ":" + what); }
    void onPointerDown(PointerEvent&) override { note("down"); }
    void onPointerUp(PointerEvent&) override { note("up"); }
    void onPointerClick(PointerEvent&) override { note("click"); }
    void onPointerEnter(PointerEvent&) override { note("enter"); }
    void onPointerExit(PointerEvent&) override { note("exit"); }
};

// A picture that can be dragged; it stops being a raycast target while dragged, so the zone
// under it receives the drop.
struct DragProbe : Behaviour {
    std::vector<std::string>* journal = nullptr;
    void onBeginDrag(PointerEvent&) override {
        journal->push_back("begin");
        getComponent<Image>()->raycastTarget = false;
    }
    // The position is cut to an int so the entry reads "drag 200" and not a float's string of
    // decimals.
    void onDrag(PointerEvent& e) override { journal->push_back("drag " + std::to_string(int(e.position.x))); }
    void onEndDrag(PointerEvent&) override {
        journal->push_back("end");
        // Without this the second press in the drag test would no longer hit the picture, and no
        // drag would begin.
        getComponent<Image>()->raycastTarget = true;
    }
};

struct DropProbe : Behaviour {
    std::vector<std::string>* journal = nullptr;
    void onDrop(PointerEvent& e) override {
        // Writes "?" when the event carries no dragged node, so a missing one shows up as a failed
        // comparison and not as a crash.
        journal->push_back(node().name() + ":drop " + (e.dragged ? e.dragged->name() : "?"));
    }
};

// Adds a probe of type P, which needs a journal member, and connects it to the test's list before
// any event can reach it.
template <class P> P* probe(Node* n, std::vector<std::string>& journal) {
    auto* p = n->addComponent<P>();
    p->journal = &journal;
    return p;
}

std::string hitName(TestWorld& w, Vector2 at) {
    Node* n = uiHitTest(w.world(), at);
    return n ? n->name() : "none";
}

} // namespace

// Three boxes cover the same 0 to 400 square: "first" and "second" on a canvas of order 0, "high"
// on one of order 5. Untouched, "high" wins at (20, 20); each case changes the scene and names the
// node that should be hit then.
TEST(UiEvents, TopmostRaycastTarget) {
    struct Case {
        const char* name;
        std::function<void(TestWorld&, Node* low, Node* high)> setup;
        const char* expected;
    } cases[] = {
        {"higher sorting order wins", [](TestWorld&, Node*, Node*) {}, "high"},
        {"lower sorting order loses",
         [](TestWorld&, Node*, Node* high) { high->parent()->getComponent<Canvas>()->sortingOrder = -1; },
         "second"},
        {"later sibling on top", [](TestWorld&, Node*, Node* high) { high->setActive(false); }, "second"},
        {"not a raycast target passes through",
         [](TestWorld&, Node* low, Node* high) {
             // "high" has to go first, or it would take the hit and the flag on "second" would
             // never matter.
             high->setActive(false);
             low->parent()->findChild("second")->getComponent<Image>()->raycastTarget = false;
         },
         "first"},
        {"group without raycast blocking passes through",
         [](TestWorld&, Node* low, Node* high) {
             high->setActive(false);
             low->parent()->findChild("second")->addComponent<CanvasGroup>()->blocksRaycasts = false;
         },
         "first"},
        {"transparent group still blocks",
         [](TestWorld&, Node*, Node* high) { high->addComponent<CanvasGroup>()->alpha = 0; }, "high"},
        {"disabled canvas ignored",
         [](TestWorld&, Node*, Node* high) { high->parent()->getComponent<Canvas>()->setEnabled(false); },
         "second"},
        {"inactive canvas ignored", [](TestWorld&, Node*, Node* high) { high->parent()->setActive(false); },
         "second"},
        {"disabled image ignored",
         [](TestWorld&, Node*, Node* high) { high->getComponent<Image>()->setEnabled(false); }, "second"},
        {"child over its parent",
         [](TestWorld& w, Node*, Node* high) {
             // The child spans 0 to 50, so it contains the tested point (20, 20) together with its
             // parent.
             makeBox(w, high, "child", {0, 0, 50, 50});
         },
         "child"},
        {"world-space canvas takes no hits",
         [](TestWorld&, Node*, Node* high) {
             high->parent()->getComponent<Canvas>()->renderMode = CanvasRenderMode::World;
         },
         "second"},
    };
    for (auto& c : cases) {
        TestWorld w;
        Node* back = makeCanvas(w, "Back", 0);
        Node* low = makeBox(w, back, "first", {0, 0, 400, 400});
        makeBox(w, back, "second", {0, 0, 400, 400});
        Node* high = makeBox(w, makeCanvas(w, "Front", 5), "high", {0, 0, 400, 400});
        // No frame runs between the change and the query, so uiHitTest has to reflect the change
        // without one.
        c.setup(w, low, high);
        EXPECT_EQ(hitName(w, {20, 20}), c.expected) << c.name;
        // This point is outside all the boxes, so a canvas alone must not count as a hit.
        EXPECT_EQ(hitName(w, {500, 500}), "none") << c.name;
    }
}

// Play spans x 0 to 100 and Other 200 to 300. The x of 300 used for "off" is on Other's right
// edge, but the expected counts are the same whether or not an edge belongs to the box, since
// press and release then still fall on different targets.
TEST(UiEvents, ClickNeedsDownAndUpOnTheSameButton) {
    struct Case {
        const char* name;
        Vector2 down, up;
        int clicks;
    } cases[] = {
        {"tap on it", {50, 50}, {50, 50}, 1},
        {"slide within it", {10, 10}, {90, 90}, 1},
        {"press on it, release off", {50, 50}, {300, 50}, 0},
        {"press off, release on it", {300, 50}, {50, 50}, 0},
        {"press on it, release on the other button", {50, 50}, {250, 50}, 0},
    };
    for (auto& c : cases) {
        TestWorld w;
        Node* canvas = makeCanvas(w, "Canvas");
        int clicks = 0, otherClicks = 0;
        makeBox(w, canvas, "Play", {0, 0, 100, 100})->addComponent<Button>()->addListener([&] { ++clicks; });
        makeBox(w, canvas, "Other", {200, 0, 100, 100})->addComponent<Button>()->addListener([&] {
            ++otherClicks;
        });
        pointerStep(w, c.down, false);
        pointerStep(w, c.down, true);
        // The pointer travels while held, so the release in the next step happens where it already
        // is.
        pointerStep(w, c.up, true);
        pointerStep(w, c.up, false);
        w.frames(2);
        EXPECT_EQ(clicks, c.clicks) << c.name;
        // Holds even for the last case, where the release lands on Other: a release without a
        // press there is no click.
        EXPECT_EQ(otherClicks, 0) << c.name;
    }
}

TEST(UiEvents, ButtonsThatCannotBePressedDoNothing) {
    struct Case {
        const char* name;
        std::function<void(Button&)> setup;
        bool clicks;
    } cases[] = {
        {"interactable", [](Button&) {}, true},
        {"component disabled", [](Button& b) { b.setEnabled(false); }, false},
        {"not interactable", [](Button& b) { b.interactable = false; }, false},
        {"group above not interactable",
         [](Button& b) { b.node().parent()->addComponent<CanvasGroup>()->interactable = false; }, false},
    };
    for (auto& c : cases) {
        TestWorld w;
        // The panel is there to carry the CanvasGroup of the last case, which must reach the
        // button from its parent.
        Node* panel = makeBox(w, makeCanvas(w, "Canvas"), "Panel", {0, 0, 500, 500}, false);
        auto* button = makeBox(w, panel, "Level2", {0, 0, 100, 100})->addComponent<Button>();
        int clicks = 0;
        button->addListener([&] { ++clicks; });
        c.setup(*button);
        pointerStep(w, {50, 50}, true);
        pointerStep(w, {50, 50}, false);
        button->click(); // as a play script's call would
        // A working button counts 2, one from the tap and one from click(). A blocked one must
        // count 0, so the call from code has to respect the same conditions as the pointer.
        EXPECT_EQ(clicks, c.clicks ? 2 : 0) << c.name;
        // Even a button that does nothing keeps the touch from reaching the world behind it.
        pointerStep(w, {50, 50}, true);
        EXPECT_TRUE(w->input().pointerOverUi()) << c.name;
    }
}

TEST(UiEvents, EventsBubbleToTheNearestHandlerAndHoverFollowsThePointer) {
    TestWorld w;
    std::vector<std::string> journal;
    Node* canvas = makeCanvas(w, "Canvas");
    Node* card = makeBox(w, canvas, "Card", {0, 0, 200, 200});
    probe<Probe>(card, journal);
    // The picture on the card has no handlers: its events go to the card.
    makeBox(w, card, "Picture", {50, 50, 100, 100});
    pointerStep(w, {500, 500}, false);
    // (100, 100) lies on Picture, which spans 50 to 150, yet the enter is expected on Card.
    pointerStep(w, {100, 100}, false);
    pointerStep(w, {100, 100}, true);
    pointerStep(w, {100, 100}, false);
    pointerStep(w, {500, 500}, false);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"Card:enter", "Card:down", "Card:up", "Card:click", "Card:exit"}));
    EXPECT_FALSE(w->input().pointerOverUi());
    pointerStep(w, {10, 10}, false);
    EXPECT_TRUE(w->input().pointerOverUi());
}

// The picture spans 0 to 100, Zone starts at x 400, and Shelf lies lower down as a second drop
// target that must stay silent. The press itself leaves no entry, because DragProbe only records
// drag events.
TEST(UiEvents, DragBeginsPastTheThresholdAndDropsOnTheTargetUnderThePointer) {
    TestWorld w;
    std::vector<std::string> journal;
    Node* canvas = makeCanvas(w, "Canvas");
    Node* zone = makeBox(w, canvas, "Zone", {400, 0, 200, 200});
    probe<DropProbe>(zone, journal);
    probe<DropProbe>(makeBox(w, canvas, "Shelf", {0, 300, 200, 100}), journal);
    Node* pic = makeBox(w, canvas, "Obj1", {0, 0, 100, 100});
    probe<DragProbe>(pic, journal);

    pointerStep(w, {50, 50}, true);
    pointerStep(w, {55, 50}, true); // within the threshold: no drag yet
    EXPECT_TRUE(journal.empty());
    // Moving 150 from the press passes the threshold, and this one step yields both "begin" and
    // "drag 200".
    pointerStep(w, {200, 50}, true);
    pointerStep(w, {200, 50}, true); // no movement, no drag event
    pointerStep(w, {500, 50}, true);
    // The picture follows the pointer in the game; here it stays, and is no target while dragged.
    EXPECT_TRUE(w->input().pointerOverUi());
    pointerStep(w, {500, 50}, false);
    // The drop comes before the end, so the picture is still no raycast target when the zone is
    // looked for.
    EXPECT_EQ(journal, (std::vector<std::string>{"begin", "drag 200", "drag 500", "Zone:drop Obj1", "end"}));

    // Released away from every drop target: no drop, the drag still ends.
    journal.clear();
    pointerStep(w, {50, 50}, true);
    // One long jump is enough: begin and the first drag come from the same step.
    pointerStep(w, {900, 600}, true);
    pointerStep(w, {900, 600}, false);
    EXPECT_EQ(journal, (std::vector<std::string>{"begin", "drag 900", "end"}));
}

// Info handles the press and its parent Obj1 handles drags. Once the drag begins, Info gets its up
// without a click, before Obj1's "begin".
TEST(UiEvents, DragTakenByAnotherNodeEndsThePressWithoutClick) {
    TestWorld w;
    std::vector<std::string> journal;
    Node* canvas = makeCanvas(w, "Canvas");
    Node* pic = makeBox(w, canvas, "Obj1", {0, 0, 200, 200});
    probe<DragProbe>(pic, journal);
    Node* button = makeBox(w, pic, "Info", {0, 0, 100, 100});
    probe<Probe>(button, journal);
    pointerStep(w, {50, 50}, true);
    pointerStep(w, {90, 90}, true);
    // The release is back on Info, where the press began, and still gives no click; it also adds
    // no "drag 50", only the end.
    pointerStep(w, {50, 50}, false);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"Info:enter", "Info:down", "Info:up", "begin", "drag 90", "end"}));
}
