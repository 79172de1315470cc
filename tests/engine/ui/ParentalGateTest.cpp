/*
 * Drives the parental gate as a finger would and checks what gets past it. A request puts up a
 * panel asking for a number in words; the tests find its keys by node name and tap them, a press
 * frame and a release frame each. Two right numbers in one showing let the waiting address or
 * function go ahead, while a wrong key, the close button or the back key ends the showing without
 * it. GateWorld puts a button that fills the screen under the gate, so a tap that falls through is
 * counted. Outcomes are read from the gate, the log and the platform's list of opened addresses.
 */
#include "engine/ads/ParentalGate.hpp"

#include "engine/platform/Platform.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "support/UiBuild.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>

using namespace candy;
using namespace candy::test;

namespace {

const std::string kStore = "https://play.google.com/store/apps/details?id=com.candyshop.builders";

// A world with the gate's service and a game button under it. The members depend on their order:
// gate is looked up through w, so w has to be declared first.
struct GateWorld {
    TestWorld w;
    ParentalGate& gate = w->service<ParentalGate>();
    // Taps that reached the game button. While the gate is up this has to stay as it is.
    int gameTaps = 0;

    GateWorld() {
        // A game button filling the screen under the gate.
        Node* canvas = makeCanvas(w, "GameCanvas", 10);
        Node* b = makeBox(w, canvas, "GameButton", {0, 0, 1280, 720});
        // The listener holds this, so a GateWorld must stay where it was built.
        b->addComponent<Button>()->addListener([this] { ++gameTaps; });
        w.frames(1);
    }

    // Whether a line of that level starts with `text`.
    bool logged(LogLevel level, const std::string& text) {
        // Finding the text at place 0 means the line begins with it, so a case can leave out a
        // varying end such as the key or the address.
        for (const auto& e : w.log().entries())
            if (e.level == level && e.text.rfind(text, 0) == 0) return true;
        return false;
    }
    const std::vector<std::string>& opened() { return w->service<Platform>().app().openedURLs(); }

    // A press and release at the middle of a node of the gate, a frame each.
    void tap(Node* n) {
        // In a helper an ASSERT leaves only the helper: the test goes on, marked as failed.
        ASSERT_NE(n, nullptr);
        // The place is worked out from the layout at each tap, so a test doesn't depend on where
        // the panel puts its keys.
        const Vector2 at = n->getComponent<RectLayout>()->screenRect().center();
        pointerStep(w, at, true);
        pointerStep(w, at, false);
    }
    void tapAt(Vector2 at) {
        pointerStep(w, at, true);
        pointerStep(w, at, false);
    }
    // Found by path and name, so renaming a node of the panel breaks these tests.
    Node* key(int figure) { return w->find("ParentalGate/GatePanel/GateKey" + std::to_string(figure)); }
    // Taps the keys of every figure of `value`, a frame each.
    void type(int value) {
        // For 47 it taps key 4, then key 7. The number comes in by value, which matters: the last
        // figure may bring up the next number, and gate.answer() then gives another one.
        for (char c : std::to_string(value))
            tap(key(c - '0'));
    }
    // A key that is not the next figure of the number asked.
    int wrongKey() {
        // Takes the next figure due and adds one, with 9 turning to 0. For 47 with nothing typed
        // that is 5, and with the 4 typed it is 8. At least one figure must still be missing, or
        // the index runs past the number.
        const std::string answer = std::to_string(gate.answer());
        return (answer[gate.typed().size()] - '0' + 1) % 10;
    }
};

} // namespace

// Each case plays a list of steps in a world of its own and then checks the outcome, the opened
// addresses, the log and the game button. Between the steps, the state after a first right number
// is checked as well.
TEST(ParentalGate, OnlyTwoRightNumbersInARowOpenTheAddress) {
    // What the grown-up (or the child) does, one step a frame apart; each step looks at the task
    // then on screen. A step types a whole number, a wrong key, a right first figure, the close
    // button or the back key.
    enum Step { kRight, kWrongKey, kFirstFigure, kClose, kBack };
    // The steps to play and how the showing must end. opens says whether the address is expected
    // in the platform's list, and logged is the beginning of a line at the given level.
    struct Case {
        const char* name;
        std::string url;
        std::vector<Step> steps;
        GateOutcome outcome;
        bool opens;
        LogLevel level;
        const char* logged;
    } cases[] = {
        {"two right numbers",
         kStore,
         {kRight, kRight},
         GateOutcome::Opened,
         true,
         LogLevel::Line,
         "parental gate passed; opened "},
        {"a wrong first key",
         kStore,
         {kWrongKey},
         GateOutcome::Failed,
         false,
         LogLevel::Line,
         "parental gate failed (key "},
        {"a right figure, then a wrong key",
         kStore,
         {kFirstFigure, kWrongKey},
         GateOutcome::Failed,
         false,
         LogLevel::Line,
         "parental gate failed (key "},
        {"right, then a wrong key",
         kStore,
         {kRight, kWrongKey},
         GateOutcome::Failed,
         false,
         LogLevel::Line,
         "parental gate failed (key "},
        {"right, a figure, then a wrong key",
         kStore,
         {kRight, kFirstFigure, kWrongKey},
         GateOutcome::Failed,
         false,
         LogLevel::Line,
         "parental gate failed (key "},
        {"close button",
         kStore,
         {kClose},
         GateOutcome::Closed,
         false,
         LogLevel::Line,
         "parental gate closed; nothing opened"},
        {"right, then the close button",
         kStore,
         {kRight, kClose},
         GateOutcome::Closed,
         false,
         LogLevel::Line,
         "parental gate closed; nothing opened"},
        {"right, then the back key",
         kStore,
         {kRight, kBack},
         GateOutcome::Closed,
         false,
         LogLevel::Line,
         "parental gate closed; nothing opened"},
        {"passed, but openURL refuses the address",
         "https://no such host/x",
         {kRight, kRight},
         GateOutcome::Refused,
         false,
         LogLevel::Error,
         "parental gate passed, but the address was not opened: https://no such host/x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GateWorld g;
        // Accepted for the address of the last case too: what the gate checks before showing is
        // not the same as what the platform refuses at opening.
        ASSERT_TRUE(g.gate.openAfterGate(c.url));
        g.w.frames(3);
        EXPECT_TRUE(g.gate.isShowing());
        EXPECT_EQ(g.gate.progress(), 0);
        EXPECT_TRUE(g.opened().empty()) << "nothing opens before the task is done";
        for (size_t i = 0; i < c.steps.size(); ++i) {
            // A showing that ended too early stops the test here, before the next step taps at a
            // gate that is gone.
            ASSERT_TRUE(g.gate.isShowing()) << "step " << i;
            // Question, progress and answer are kept from before the step, since a right number
            // replaces all three.
            const std::string question = g.gate.question();
            const int progress = g.gate.progress();
            const int answer = g.gate.answer();
            switch (c.steps[i]) {
            case kRight:
                g.type(answer);
                break;
            case kWrongKey:
                g.tap(g.key(g.wrongKey()));
                break;
            case kFirstFigure:
                g.tap(g.key(std::to_string(answer)[0] - '0'));
                EXPECT_EQ(g.gate.typed(), std::to_string(answer).substr(0, 1));
                // The display shows the typed figure and a mark for the open place: for 47 it
                // reads "4 _" after the first key.
                EXPECT_EQ(g.w->find("ParentalGate/GatePanel/GateTyped")->getComponent<Text>()->text,
                          std::to_string(answer).substr(0, 1) + " _");
                break;
            case kClose:
                g.tap(g.w->find("ParentalGate/GatePanel/GateClose"));
                break;
            case kBack:
                // The key is only queued here; the gate takes it in the frame that follows.
                g.w->input().tapKey("Escape");
                g.w.frames(1);
                break;
            }
            // Only for a right number that is not the last step. The final one closes the gate,
            // and the checks after the loop are meant for that.
            if (i + 1 < c.steps.size() && c.steps[i] == kRight) {
                // A first right number leaves the gate up, with a second, different number.
                EXPECT_EQ(g.gate.lastOutcome(), GateOutcome::Right);
                EXPECT_EQ(g.gate.progress(), progress + 1);
                EXPECT_TRUE(g.gate.root()->activeInHierarchy());
                EXPECT_NE(g.gate.question(), question);
                EXPECT_EQ(g.gate.typed(), "");
                EXPECT_TRUE(g.logged(LogLevel::Line, "parental gate: " + std::to_string(answer) +
                                                         " is right; asked number 2 of 2"));
                EXPECT_TRUE(g.opened().empty()) << "one right number opens nothing";
            }
        }
        EXPECT_EQ(g.gate.lastOutcome(), c.outcome);
        EXPECT_FALSE(g.gate.isShowing());
        // Closing hides the panel but keeps its nodes, so root() can still be asked.
        EXPECT_FALSE(g.gate.root()->activeInHierarchy());
        // Exactly this address once, or nothing at all; a second opening would fail as well.
        EXPECT_EQ(g.opened(), c.opens ? std::vector<std::string>{c.url} : std::vector<std::string>{});
        EXPECT_TRUE(g.logged(c.level, c.logged));
        EXPECT_EQ(g.gameTaps, 0) << "the taps on the gate never reach the game";
    }
}

// A child tapping at random: 10,000 showings, each on a fresh task, answered by taps on random
// keys and the close button until the gate closes. At most one showing in 1,000 may open.
TEST(ParentalGate, RandomTapsPassAtMostOneShowingInAThousand) {
    // With ten keys and the close button, a random tap is the right figure once in 11. Four in a
    // row come up once in 11^4 = 14,641 showings, so about 0.7 of the 10,000 are expected to pass,
    // against a limit of 10.
    GateWorld g;
    std::vector<Node*> buttons;
    // Collects the keys while the gate is up. The same pointers serve for all showings below, so
    // the gate has to reuse its nodes and not build them anew.
    for (int f = 0; f < 10; ++f) {
        ASSERT_TRUE(g.gate.openAfterGate(kStore));
        buttons.push_back(g.key(f));
        g.gate.close();
    }
    buttons.push_back(g.w->find("ParentalGate/GatePanel/GateClose"));
    // A fixed start, and a generator whose sequence the C++ standard lays down, so each run makes
    // the same taps. The gate's own numbers are fixed by the seed below.
    std::minstd_rand taps(20270103u);
    g.gate.setSeed(7u);
    constexpr int kShowings = 10000;
    int passed = 0, tapsMade = 0;
    for (int showing = 0; showing < kShowings; ++showing) {
        ASSERT_TRUE(g.gate.openAfterGate(kStore));
        g.w.frames(1);
        // A wrong key or the close button ends the showing at once, and right figures end it after
        // two numbers of two figures, so four taps are the most there can be. The limit of 20 only
        // guards against a gate that stays open.
        for (int t = 0; g.gate.isShowing() && t < 20; ++t, ++tapsMade)
            g.tap(buttons[taps() % buttons.size()]);
        ASSERT_FALSE(g.gate.isShowing()) << "four right taps end every showing";
        passed += g.gate.lastOutcome() == GateOutcome::Opened ? 1 : 0;
    }
    EXPECT_LE(passed, kShowings / 1000);
    // Counted by the platform as well, so an address opened without the matching outcome would be
    // noticed.
    EXPECT_EQ(g.opened().size(), static_cast<size_t>(passed));
    EXPECT_EQ(g.gameTaps, 0);
    // More taps than showings means that some first taps were right and the showing went on;
    // otherwise the test would have tried nothing but first keys.
    EXPECT_GT(tapsMade, kShowings) << "the random answers tapped on";
}

// The key the gate names as the one that opens (a browser page opens the address within that
// tap's own event) is exactly the one whose tap opens: checked before every tap of showings
// answered partly right, partly at random.
TEST(ParentalGate, TheOpeningKeyIsTheOnlyTapThatOpens) {
    GateWorld g;
    std::minstd_rand taps(20270104u);
    int opensSeen = 0;
    for (int showing = 0; showing < 300; ++showing) {
        ASSERT_TRUE(g.gate.openAfterGate(kStore));
        g.w.frames(1);
        while (g.gate.isShowing()) {
            // Mostly the right figure, so that the last one is reached often; now and then any key.
            const std::string answer = std::to_string(g.gate.answer());
            // Three taps in four are right on purpose, and a random one is right once in ten: 0.75
            // + 0.025 = 0.775. Four in a row make about 0.36, or some 108 openings in 300
            // showings, far above the 10 asked for below.
            const int figure =
                taps() % 4 ? answer[g.gate.typed().size()] - '0' : static_cast<int>(taps() % 10);
            Node* key = g.key(figure);
            // Asked before the tap, because the tap changes what the gate would answer.
            const bool opening = g.gate.openingKey() == key;
            if (g.gate.openingKey()) {
                // A key can only be named during the last number; before that no single tap opens
                // anything.
                EXPECT_EQ(g.gate.progress(), ParentalGate::kRightAnswersToPass - 1);
            }
            const size_t before = g.opened().size();
            g.tap(key);
            // Checks both ways: the named key adds one address and any other key adds none.
            ASSERT_EQ(g.opened().size(), before + (opening ? 1 : 0))
                << "key " << figure << (opening ? " was named the opening key" : " was not the opening key");
            opensSeen += opening ? 1 : 0;
        }
        EXPECT_EQ(g.gate.openingKey(), nullptr) << "a closed gate opens nothing";
    }
    EXPECT_GT(opensSeen, 10);
    // A grown-ups' screen behind the gate has no address: no key opens one, its last included.
    int runs = 0;
    ASSERT_TRUE(g.gate.runAfterGate("the corner", [&runs] { ++runs; }));
    // Types the right figure each time, so the loop goes through the last key too, where an
    // address would have had its opening key.
    while (g.gate.isShowing()) {
        EXPECT_EQ(g.gate.openingKey(), nullptr);
        g.tap(g.key(std::to_string(g.gate.answer())[g.gate.typed().size()] - '0'));
    }
    EXPECT_EQ(runs, 1);
}

// Links of a kind no platform opens never ask the grown-up anything.
TEST(ParentalGate, AnAddressThatCanNeverOpenIsRefusedBeforeTheGateShows) {
    // Refused by the kind of address alone. The spelling in capitals shows that case makes no
    // difference, and "HTTPS" in the second list shows the same for a kind that is let through.
    for (const char* url : {"javascript:alert(1)", "intent://scan/#Intent;scheme=zxing;end",
                            "file:///etc/passwd", "data:text/html,hi", "no scheme at all", "JAVASCRIPT:x"}) {
        SCOPED_TRACE(url);
        GateWorld g;
        EXPECT_FALSE(g.gate.openAfterGate(url));
        EXPECT_FALSE(g.gate.isShowing());
        // The panel is built at the first showing, so a null root tells that none has taken place.
        EXPECT_EQ(g.gate.root(), nullptr) << "nothing was built or shown";
        EXPECT_TRUE(
            g.logged(LogLevel::Error, "parental gate not shown: no address of that kind ever opens: "));
        EXPECT_TRUE(g.opened().empty());
    }
    for (const char* url : {"HTTPS://example.com/", "market://details?id=x", "amzn://apps/android?p=x",
                            "itms-apps://itunes.apple.com/app/id1"}) {
        SCOPED_TRACE(url);
        GateWorld g;
        EXPECT_TRUE(g.gate.openAfterGate(url));
    }
}

// The gate draws above every canvas, one that level data or an overlay raised high included.
TEST(ParentalGate, ShowsAboveEveryOtherCanvas) {
    // The other canvas is put 50 above the gate's usual order, so a fixed order would lose. The
    // gate has to look at the canvases there are when it shows.
    GateWorld g;
    Node* high = makeCanvas(g.w, "HighCanvas", ParentalGate::kSortingOrder + 50);
    Node* b = makeBox(g.w, high, "HighButton", {0, 0, 1280, 720});
    int highTaps = 0;
    b->addComponent<Button>()->addListener([&] { ++highTaps; });
    g.w.frames(1);
    ASSERT_TRUE(g.gate.openAfterGate(kStore));
    g.w.frames(1);
    EXPECT_GT(g.gate.root()->getComponent<Canvas>()->sortingOrder, ParentalGate::kSortingOrder + 50);
    EXPECT_EQ(g.gate.sortingOrder(), g.gate.root()->getComponent<Canvas>()->sortingOrder);
    // A canvas above the gate would take these taps, leaving the progress at 0 and highTaps
    // counting.
    g.type(g.gate.answer());
    EXPECT_EQ(g.gate.progress(), 1) << "the gate's keys take the taps";
    EXPECT_EQ(highTaps, 0);
}

TEST(ParentalGate, TheDotsShowTheNumbersDoneAndARightNumberCountsOnlyForItsShowing) {
    GateWorld g;
    // A dot is filled in the title's ink once its number is done.
    auto dotsDone = [&] {
        // The colour is read from the title at each call, so the test doesn't depend on the shade
        // chosen.
        const Color ink = g.w->find("ParentalGate/GatePanel/GateTitle")->getComponent<Text>()->color;
        int done = 0;
        for (const char* name : {"GateStep0", "GateStep1"}) {
            Node* dot = g.w->find(std::string("ParentalGate/GatePanel/") + name);
            // EXPECT and a test for null, because ASSERT returns without a value and can't be used
            // in a lambda that gives back an int.
            EXPECT_NE(dot, nullptr) << name;
            if (dot && dot->getComponent<Image>()->color == ink) ++done;
        }
        return done;
    };
    ASSERT_TRUE(g.gate.openAfterGate(kStore));
    g.w.frames(1);
    EXPECT_EQ(dotsDone(), 0);
    g.type(g.gate.answer());
    EXPECT_EQ(dotsDone(), 1);
    // Closed with one number done, which is the state that must not be carried into the next
    // showing.
    g.tap(g.w->find("ParentalGate/GatePanel/GateClose"));
    // Shown again, the grown-up starts from the first number: one right number does not open it.
    ASSERT_TRUE(g.gate.openAfterGate(kStore));
    g.w.frames(1);
    EXPECT_EQ(g.gate.progress(), 0);
    EXPECT_EQ(dotsDone(), 0);
    g.type(g.gate.answer());
    // Had the earlier number counted, this one would have been the second and opened the address.
    EXPECT_TRUE(g.gate.isShowing());
    EXPECT_EQ(g.gate.lastOutcome(), GateOutcome::Right);
    EXPECT_TRUE(g.opened().empty());
    g.type(g.gate.answer());
    EXPECT_FALSE(g.gate.isShowing());
    EXPECT_EQ(g.opened(), std::vector<std::string>{kStore});
}

namespace {
// Counts the back key's presses that reach the game.
struct BackKeyProbe : Behaviour {
    // Counts in onUpdate, where game code looks at keys, so it sees what the gate has left over.
    int presses = 0;
    void onUpdate() override { presses += world().input().keyPressedThisFrame("Escape") ? 1 : 0; }
};
} // namespace

TEST(ParentalGate, TakesTheBackKeyWhileShowingAndLeavesItToTheGameAfter) {
    GateWorld g;
    auto* probe = g.w->createNode("Game")->addComponent<BackKeyProbe>();
    g.w.frames(1);
    ASSERT_TRUE(g.gate.openAfterGate(kStore));
    g.w.frames(1);
    // Pressed and kept down, unlike tapKey, to follow the same press past the closing of the gate.
    g.w->input().pressKey("Escape");
    g.w.frames(1);
    EXPECT_FALSE(g.gate.isShowing()) << "the back key closes the gate, as its close button does";
    EXPECT_EQ(g.gate.lastOutcome(), GateOutcome::Closed);
    EXPECT_EQ(probe->presses, 0) << "the game under the gate never sees that press";
    g.w.frames(2);
    // The gate is closed by now, but the key has not been let go, and the game must not see the
    // rest of that press. Only after the release below does a new press count.
    EXPECT_FALSE(g.w->input().keyHeld("Escape")) << "nor the key held down after it";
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
    EXPECT_GE(canvas->sortingOrder, Canvas::kAboveOverlays);
    // Corners and the panel's empty middle alike: the cover takes the touch.
    for (Vector2 at : {Vector2{5, 5}, Vector2{1275, 715}, Vector2{640, 330}})
        g.tapAt(at);
    // The three points all lie on the game button, which fills 1280 by 720, so any gap in the
    // cover would have counted here.
    EXPECT_EQ(g.gameTaps, 0);
    EXPECT_TRUE(g.gate.isShowing()) << "a tap beside the buttons neither passes nor closes the gate";
    g.gate.close();
    g.w.frames(1);
    // One of the same corners as before, which shows that it was the cover and not the place that
    // kept the tap away.
    g.tapAt({5, 5});
    EXPECT_EQ(g.gameTaps, 1) << "once closed, the game takes touches again";
}

TEST(ParentalGate, ASecondRequestWhileShowingIsIgnored) {
    GateWorld g;
    ASSERT_TRUE(g.gate.openAfterGate(kStore));
    // Copied, so it can be compared after the second request.
    const std::string question = g.gate.question();
    // Turned down without touching the showing: the address that waits and the number asked stay
    // those of the first request.
    EXPECT_FALSE(g.gate.openAfterGate("https://example.com/other"));
    EXPECT_EQ(g.gate.pendingURL(), kStore);
    EXPECT_EQ(g.gate.question(), question) << "the task on screen stays the same";
    EXPECT_TRUE(g.w.log().contains("parental gate already showing; ignored https://example.com/other"));
    EXPECT_FALSE(g.gate.openAfterGate(""));
    g.w.frames(1);
    g.type(g.gate.answer());
    g.type(g.gate.answer());
    EXPECT_EQ(g.opened(), std::vector<std::string>{kStore}) << "only the first address opens";
    // Shown again, the gate asks afresh and works as the first time.
    ASSERT_TRUE(g.gate.openAfterGate("https://example.com/other"));
    g.w.frames(1);
    EXPECT_TRUE(g.gate.root()->activeInHierarchy());
    g.type(g.gate.answer());
    g.type(g.gate.answer());
    // The list grows over both showings: the first address and now the other one.
    EXPECT_EQ(g.opened().size(), 2u);
}

TEST(ParentalGate, EveryTaskIsATwoFigureNumberInWordsWithItsKeysOnThePad) {
    GateWorld g;
    std::set<std::string> questions;
    // The last seed is larger than a signed 32-bit number can hold, so the whole unsigned range
    // has to be taken.
    for (std::uint32_t seed : {1u, 2u, 7u, 12345u, 4000000000u}) {
        g.gate.setSeed(seed);
        // 5 seeds with 40 rounds give 200 tasks from the 90 numbers between 10 and 99. More than
        // 40 different ones are asked for below, which a generator stuck on a few numbers would
        // miss.
        for (int round = 0; round < 40; ++round) {
            ASSERT_TRUE(g.gate.openAfterGate(kStore));
            EXPECT_GE(g.gate.answer(), 10);
            EXPECT_LE(g.gate.answer(), 99);
            const std::string& q = g.gate.question();
            // With a figure in the question, a child could pass by matching shapes without
            // reading.
            EXPECT_EQ(q.find_first_of("0123456789"), std::string::npos) << q << ": no figures to match";
            EXPECT_EQ(q, "Type the number " + ParentalGate::numberInWords(g.gate.answer()));
            questions.insert(q);
            g.gate.close();
        }
    }
    EXPECT_GT(questions.size(), 40u) << "the numbers vary";
    // The keys show the figures they type.
    for (int f = 0; f < 10; ++f) {
        Node* k = g.key(f);
        ASSERT_NE(k, nullptr) << f;
        EXPECT_EQ(k->findChild("Number")->getComponent<Text>()->text, std::to_string(f));
    }
    struct Words {
        int n;
        const char* words;
    } words[] = {{7, "seven"},        {18, "eighteen"}, {20, "twenty"},
                 {47, "forty-seven"}, {90, "ninety"},   {99, "ninety-nine"}};
    // The list takes one number of each kind: a single figure, one from the teens, full tens, and
    // tens with a unit, which are joined by a hyphen.
    for (const Words& w : words)
        EXPECT_EQ(ParentalGate::numberInWords(w.n), w.words);
}

// The same gate with a function waiting instead of an address. It must run once after the second
// right number, not at all after another ending, and must not come back in a later showing.
TEST(ParentalGate, WhatWaitsInsideTheGameRunsOnceAndOnlyAfterTheSecondRightNumber) {
    // How the showing ends, and whether what waited behind the gate ran.
    struct Case {
        const char* name;
        int rightNumbers; // typed before the ending
        // At most one of the two is set; with neither, the right numbers alone end the showing.
        bool wrongKey, close;
        bool runs;
    } cases[] = {
        {"two right numbers", 2, false, false, true},
        {"one right number, then a wrong key", 1, true, false, false},
        {"one right number, then the close button", 1, false, true, false},
        {"a wrong key at once", 0, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GateWorld g;
        int runs = 0;
        ASSERT_TRUE(g.gate.runAfterGate("the corner", [&runs] { ++runs; }));
        EXPECT_TRUE(g.gate.isShowing());
        EXPECT_EQ(g.gate.pendingURL(), "") << "no address waits";
        // Adds 10 instead of 1, so if this function were run in place of the first or beside it,
        // the count would show which.
        EXPECT_FALSE(g.gate.runAfterGate("the corner again", [&runs] { runs += 10; }))
            << "the first request stands";
        EXPECT_FALSE(g.gate.openAfterGate(kStore));
        g.w.frames(1);
        for (int i = 0; i < c.rightNumbers; ++i) {
            // Checked before each number, so a function that ran after the first one would be
            // caught at the second.
            EXPECT_EQ(runs, 0);
            g.type(g.gate.answer());
        }
        if (c.wrongKey) g.tap(g.key(g.wrongKey()));
        if (c.close) g.tap(g.w->find("ParentalGate/GatePanel/GateClose"));
        EXPECT_EQ(runs, c.runs ? 1 : 0);
        EXPECT_FALSE(g.gate.isShowing());
        // A function that ran ends as Passed, where an address ends as Opened, so callers can tell
        // the two apart.
        EXPECT_EQ(g.gate.lastOutcome(), c.runs    ? GateOutcome::Passed
                                        : c.close ? GateOutcome::Closed
                                                  : GateOutcome::Failed);
        EXPECT_EQ(g.logged(LogLevel::Line, "parental gate passed; the corner"), c.runs);
        EXPECT_TRUE(g.opened().empty()) << "nothing leaves the game";
        EXPECT_EQ(g.gameTaps, 0);
        // Nothing is left waiting for the next showing.
        ASSERT_TRUE(g.gate.openAfterGate(kStore));
        g.w.frames(1);
        g.type(g.gate.answer());
        g.type(g.gate.answer());
        // The next showing is passed with an address waiting, and the count must not move: the old
        // function is gone whether it ran or not.
        EXPECT_EQ(runs, c.runs ? 1 : 0);
        EXPECT_EQ(g.opened(), std::vector<std::string>{kStore});
    }
    GateWorld g;
    // An empty function is turned down before anything shows, so nobody answers a task that leads
    // nowhere.
    EXPECT_FALSE(g.gate.runAfterGate("nothing", nullptr));
    EXPECT_FALSE(g.gate.isShowing());
}
