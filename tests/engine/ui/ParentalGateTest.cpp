/*
 * Plays a grown-up or a child at the gate that stands before an outside address, and checks when
 * that address opens. openAfterGate shows a sum with three answer buttons; the right one hands the
 * address to the platform, a first wrong one brings another sum, and a second wrong one, the close
 * button or the back key ends the showing with nothing opened. The tests drive it with real
 * pointer and key input and read the result from the gate's outcome, the log and the platform's
 * list of opened addresses. A game button under the gate counts the touches that get through.
 */
#include "engine/ui/ParentalGate.hpp"

#include "engine/platform/Platform.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "support/UiBuild.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

using namespace candy;
using namespace candy::test;

namespace {

// An address that openURL accepts, unlike the file and javascript ones in the table below.
const std::string kStore = "https://play.google.com/store/apps/details?id=com.candyshop.builders";

// The world must be declared before the gate, because members are initialised in order and the
// gate reference is taken from the world's services. The game button's listener keeps the address
// of this object, so it has to stay where it was built.
struct GateWorld {
    TestWorld w;
    ParentalGate& gate = w->service<ParentalGate>();
    int gameTaps = 0;

    GateWorld() {
        // A game button filling the screen under the gate.
        Node* canvas = makeCanvas(w, "GameCanvas", 10);
        Node* b = makeBox(w, canvas, "GameButton", {0, 0, 1280, 720});
        b->addComponent<Button>()->addListener([this] { ++gameTaps; });
        w.frames(1);
    }

    // Whether a line of that level starts with `text`.
    bool logged(LogLevel level, const std::string& text) {
        // Searching backwards from position 0 can match only at the start, which makes rfind a
        // prefix test. Callers can thus leave out the changing end of a line, such as the address.
        for (const auto& e : w.log().entries())
            if (e.level == level && e.text.rfind(text, 0) == 0) return true;
        return false;
    }
    const std::vector<std::string>& opened() { return w->service<Platform>().app().openedURLs(); }

    // A press and release at the middle of a node of the gate, a frame each.
    void tap(Node* n) {
        // A failed ASSERT returns from this helper only; the calling test goes on and fails at its
        // later checks.
        ASSERT_NE(n, nullptr);
        const Vector2 at = n->getComponent<RectLayout>()->screenRect().center();
        pointerStep(w, at, true);
        pointerStep(w, at, false);
    }
    void tapAt(Vector2 at) {
        pointerStep(w, at, true);
        pointerStep(w, at, false);
    }
    // The number is part of the node's name, so a lookup by value also proves that the gate offers
    // that number.
    Node* answerButton(int value) {
        return w->find("ParentalGate/GatePanel/GateAnswer" + std::to_string(value));
    }
    // The choices are three different numbers and one of them is the answer, so a wrong one is
    // there to be found and -1 is just the fallback.
    int wrongChoice() {
        for (int c : gate.choices())
            if (c != gate.answer()) return c;
        return -1;
    }
};

} // namespace

TEST(ParentalGate, OnlyTheRightNumberOpensTheAddress) {
    // What the grown-up (or the child) does, one step a frame apart; each step looks at the task
    // then on screen.
    using Step = int (*)(GateWorld&); // the number tapped, kClose for the close button, kBack for Escape
    // Both are negative to stay apart from the answers, which run from 4 to 18, and constexpr so
    // that the lambdas can return them without a capture.
    constexpr int kClose = -1, kBack = -2;
    const Step right = [](GateWorld& g) { return g.gate.answer(); };
    const Step wrong = [](GateWorld& g) { return g.wrongChoice(); };
    const Step closeButton = [](GateWorld&) { return kClose; };
    const Step back = [](GateWorld&) { return kBack; };
    struct Case {
        const char* name;
        std::string url;
        std::vector<Step> steps;
        GateOutcome outcome;
        bool opens;
        LogLevel level;
        const char* logged;
    } cases[] = {
        {"right number",
         kStore,
         {right},
         GateOutcome::Opened,
         true,
         LogLevel::Line,
         "parental gate passed; opened "},
        {"a wrong number, then the new sum's right one",
         kStore,
         {wrong, right},
         GateOutcome::Opened,
         true,
         LogLevel::Line,
         "parental gate passed; opened "},
        {"two wrong numbers in a row",
         kStore,
         {wrong, wrong},
         GateOutcome::Failed,
         false,
         LogLevel::Line,
         "parental gate failed ("},
        {"close button",
         kStore,
         {closeButton},
         GateOutcome::Closed,
         false,
         LogLevel::Line,
         "parental gate closed; nothing opened"},
        {"a wrong number, then the back key",
         kStore,
         {wrong, back},
         GateOutcome::Closed,
         false,
         LogLevel::Line,
         "parental gate closed; nothing opened"},
        {"passed, but openURL refuses the address",
         "file:///etc/passwd",
         {right},
         GateOutcome::Refused,
         false,
         LogLevel::Error,
         "parental gate passed, but the address was not opened: file:///etc/passwd"},
        {"passed, but javascript is no address",
         "javascript:alert(1)",
         {right},
         GateOutcome::Refused,
         false,
         LogLevel::Error,
         "parental gate passed, but the address was not opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GateWorld g;
        ASSERT_TRUE(g.gate.openAfterGate(c.url));
        g.w.frames(3);
        EXPECT_TRUE(g.gate.isShowing());
        EXPECT_TRUE(g.opened().empty()) << "nothing opens before the task is done";
        for (size_t i = 0; i < c.steps.size(); ++i) {
            ASSERT_TRUE(g.gate.isShowing()) << "step " << i;
            // A copy, because the text is compared with the gate's next question after the tap has
            // replaced it.
            const std::string question = g.gate.question();
            // Worked out before the tap: afterwards the choices belong to the new sum, while the
            // log line checked below names the old number.
            const int value = c.steps[i](g);
            if (value == kBack) {
                g.w->input().tapKey("Escape");
                g.w.frames(1);
            } else {
                g.tap(value == kClose ? g.w->find("ParentalGate/GatePanel/GateClose")
                                      : g.answerButton(value));
            }
            // Holds for every step but the last, so in this table it is reached only after a first
            // wrong number.
            if (i + 1 < c.steps.size()) {
                // Only a first wrong number leaves the gate up, with another sum.
                EXPECT_EQ(g.gate.lastOutcome(), GateOutcome::Wrong);
                EXPECT_TRUE(g.gate.root()->activeInHierarchy());
                EXPECT_NE(g.gate.question(), question);
                EXPECT_NE(g.answerButton(g.gate.answer()), nullptr) << "the buttons show the new numbers";
                EXPECT_TRUE(g.logged(LogLevel::Line,
                                     "parental gate: " + std::to_string(value) + " is not the answer"));
            }
        }
        EXPECT_EQ(g.gate.lastOutcome(), c.outcome);
        EXPECT_FALSE(g.gate.isShowing());
        EXPECT_FALSE(g.gate.root()->activeInHierarchy());
        // Comparing the whole list also catches an address that was opened twice.
        EXPECT_EQ(g.opened(), c.opens ? std::vector<std::string>{c.url} : std::vector<std::string>{});
        EXPECT_TRUE(g.logged(c.level, c.logged));
        EXPECT_EQ(g.gameTaps, 0) << "the taps on the gate never reach the game";
    }
}

TEST(ParentalGate, AWrongNumberCountsOnlyForItsOwnShowing) {
    // A wrong number, then the close button: shown again, one wrong number asks again and does
    // not close the gate.
    GateWorld g;
    ASSERT_TRUE(g.gate.openAfterGate(kStore));
    g.w.frames(1);
    g.tap(g.answerButton(g.wrongChoice()));
    g.tap(g.w->find("ParentalGate/GatePanel/GateClose"));
    ASSERT_TRUE(g.gate.openAfterGate(kStore));
    g.w.frames(1);
    g.tap(g.answerButton(g.wrongChoice()));
    // Had the count of the first showing carried over, this would have been the second wrong
    // number and the gate would be gone.
    EXPECT_TRUE(g.gate.isShowing());
    EXPECT_EQ(g.gate.lastOutcome(), GateOutcome::Wrong);
    // The second wrong number within one showing is what fails it.
    g.tap(g.answerButton(g.wrongChoice()));
    EXPECT_FALSE(g.gate.isShowing());
    EXPECT_TRUE(g.logged(LogLevel::Line, "parental gate failed ("));
    EXPECT_TRUE(g.opened().empty());
}

namespace {
// Counts the back key's presses that reach the game.
struct BackKeyProbe : Behaviour {
    int presses = 0;
    // Asks during the game's own update, so a press counts only if the gate has left it visible by
    // then; holding the key adds nothing after the first frame.
    void onUpdate() override { presses += world().input().keyPressedThisFrame("Escape") ? 1 : 0; }
};
} // namespace

TEST(ParentalGate, TakesTheBackKeyWhileShowingAndLeavesItToTheGameAfter) {
    GateWorld g;
    auto* probe = g.w->createNode("Game")->addComponent<BackKeyProbe>();
    g.w.frames(1);
    ASSERT_TRUE(g.gate.openAfterGate(kStore));
    g.w.frames(1);
    // pressKey keeps the key down, unlike tapKey, so the test can look at the frames after the
    // gate has closed with the key still held.
    g.w->input().pressKey("Escape");
    g.w.frames(1);
    EXPECT_FALSE(g.gate.isShowing()) << "the back key closes the gate, as its close button does";
    EXPECT_EQ(g.gate.lastOutcome(), GateOutcome::Closed);
    EXPECT_EQ(probe->presses, 0) << "the game under the gate never sees that press";
    g.w.frames(2);
    EXPECT_FALSE(g.w->input().keyHeld("Escape")) << "nor the key held down after it";
    // The key has to come up first, so that the tap below is a new press and not the rest of the
    // one the gate took.
    g.w->input().releaseKey("Escape");
    g.w.frames(1);
    g.w->input().tapKey("Escape");
    g.w.frames(1);
    EXPECT_EQ(probe->presses, 1) << "with the gate closed, the back key is the game's again";
    EXPECT_TRUE(g.opened().empty());
}

TEST(ParentalGate, CoversTheGameWhileShowingAndLetsGoAfter) {
    GateWorld g;
    ASSERT_TRUE(g.gate.openAfterGate(kStore));
    g.w.frames(1);
    auto* canvas = g.gate.root()->getComponent<Canvas>();
    // The game's canvas sorts at 10; the gate has to lie above the overlays as well to get the
    // touch first.
    EXPECT_GE(canvas->sortingOrder, Canvas::kAboveOverlays);
    // Corners and the panel's empty middle alike: the cover takes the touch.
    for (Vector2 at : {Vector2{5, 5}, Vector2{1275, 715}, Vector2{640, 330}})
        g.tapAt(at);
    EXPECT_EQ(g.gameTaps, 0);
    EXPECT_TRUE(g.gate.isShowing()) << "a tap beside the buttons neither passes nor closes the gate";
    g.gate.close();
    // One frame for the closed gate to stop taking touches before the next tap.
    g.w.frames(1);
    g.tapAt({5, 5});
    EXPECT_EQ(g.gameTaps, 1) << "once closed, the game takes touches again";
}

TEST(ParentalGate, ASecondRequestWhileShowingIsIgnored) {
    GateWorld g;
    ASSERT_TRUE(g.gate.openAfterGate(kStore));
    const std::string question = g.gate.question();
    EXPECT_FALSE(g.gate.openAfterGate("https://example.com/other"));
    EXPECT_EQ(g.gate.pendingURL(), kStore);
    EXPECT_EQ(g.gate.question(), question) << "the task on screen stays the same";
    EXPECT_TRUE(g.w.log().contains("parental gate already showing; ignored https://example.com/other"));
    EXPECT_FALSE(g.gate.openAfterGate(""));
    g.w.frames(1);
    // The refused request must leave no trace: passing the gate now opens the address it was first
    // asked for.
    g.tap(g.answerButton(g.gate.answer()));
    EXPECT_EQ(g.opened(), std::vector<std::string>{kStore}) << "only the first address opens";
    // Shown again, the gate asks afresh and works as the first time.
    ASSERT_TRUE(g.gate.openAfterGate("https://example.com/other"));
    g.w.frames(1);
    EXPECT_TRUE(g.gate.root()->activeInHierarchy());
    g.tap(g.answerButton(g.gate.answer()));
    EXPECT_EQ(g.opened().size(), 2u);
}

// Goes through 5 seeds with 40 tasks each, 200 in all, since a single task could meet these rules
// by luck. No frame is stepped between opening and checking, so the buttons must be up to date as
// soon as openAfterGate returns.
TEST(ParentalGate, EveryTaskHasOneRightButtonAndReadsAsWords) {
    GateWorld g;
    std::set<std::string> questions;
    // The last seed is beyond the signed 32-bit range and checks that large values work too.
    for (std::uint32_t seed : {1u, 2u, 7u, 12345u, 4000000000u}) {
        g.gate.setSeed(seed);
        for (int round = 0; round < 40; ++round) {
            ASSERT_TRUE(g.gate.openAfterGate(kStore));
            const auto& c = g.gate.choices();
            // Exactly one match means that the answer is on offer and no second button is right as
            // well.
            EXPECT_EQ(std::count(c.begin(), c.end(), g.gate.answer()), 1);
            EXPECT_EQ(std::set<int>(c.begin(), c.end()).size(), 3u) << "three different numbers";
            EXPECT_GE(g.gate.answer(), 4);
            EXPECT_LE(g.gate.answer(), 18);
            const std::string& q = g.gate.question();
            EXPECT_EQ(q.find_first_of("0123456789"), std::string::npos) << q << ": no digits to match";
            questions.insert(q);
            // The buttons show the numbers they stand for.
            for (int v : c) {
                Node* b = g.answerButton(v);
                ASSERT_NE(b, nullptr) << v;
                EXPECT_EQ(b->findChild("Number")->getComponent<Text>()->text, std::to_string(v));
            }
            // Without closing, the next round's openAfterGate would be refused because the gate is
            // still showing.
            g.gate.close();
        }
    }
    EXPECT_GT(questions.size(), 20u) << "the sums vary";
    EXPECT_EQ(ParentalGate::numberInWords(7), "seven");
    // Eighteen is also the largest answer a task may have.
    EXPECT_EQ(ParentalGate::numberInWords(18), "eighteen");
}
