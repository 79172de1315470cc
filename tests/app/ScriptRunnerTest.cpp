#include "app/ScriptRunner.hpp"

#include "engine/core/World.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace candy;
using candy::test::TestWorld;

namespace {

// Moves its node one metre along x each frame and writes "tick N" to the log on its Nth update,
// so that a script can wait for a value or a line that comes at a known frame.
struct Walker : Behaviour {
    int updates = 0;
    void onUpdate() override {
        ++updates;
        node().setLocalPosition(node().localPosition() + Vector3{1, 0, 0});
        logLine("tick " + std::to_string(updates));
    }
};

// A headless world with a walking node "Mover" and a hidden "Banner", run by a script runner
// that counts the frames it steps and keeps what it reports.
struct Harness {
    TestWorld w;
    std::shared_ptr<MemoryLogSink> log = std::make_shared<MemoryLogSink>();
    int framesRun = 0;
    std::vector<std::string> reports;
    Walker* walker = nullptr;

    Harness() {
        w->log().addSink(log);
        walker = w.node("Mover")->addComponent<Walker>();
        w.node("Banner")->setActive(false);
    }

    int run(const std::string& text) {
        PlayScript script;
        std::string error;
        if (!PlayScript::parse(text, "s.play", script, error)) {
            ADD_FAILURE() << error;
            return -1;
        }
        ScriptHost host;
        host.world = &w.world();
        host.frame = [this] {
            ++framesRun;
            w.frames(1);
        };
        host.activeScene = [] { return 0; };
        host.log = log;
        host.report = [this](const std::string& text) { reports.push_back(text); };
        ScriptRunner runner(host);
        return runner.run(script);
    }
    std::string report() const { return reports.empty() ? "" : reports.back(); }
};

} // namespace

// If a failure path reported success, every play script's checks on that path would hold
// whatever the game did: each of these scripts must fail, at its line, saying why.
TEST(ScriptRunner, FailedWaitsAndChecksEndTheRunWithTheirLineAndReason) {
    struct Case {
        const char* name;
        const char* script;
        const char* report;
        int frames; // frames stepped before the failure
    } cases[] = {
        {"until times out after its timeout", "wait-frames 2\nuntil Mover.position.x >= 100 timeout 0.5",
         "s.play:2: expected Mover.position.x >= 100 within 0.5 s, got 32", 32},
        {"until-log times out", "until-log \"tick 999\" timeout 0.25",
         "s.play:1: expected the log line \"tick 999\" within 0.25 s, got none", 15},
        {"expect-log finds no line", "expect-log \"tick 1\"",
         "s.play:1: expected the log line \"tick 1\" got none", 0},
        {"a selector that matches nothing, in expect", "expect Nobody.active == true",
         "s.play:1: expected Nobody.active == true got ", 0},
        {"a selector that matches nothing, in until", "until Nobody.active == true timeout 0.1",
         "s.play:1: expected Nobody.active == true within 0.1 s, got ", 6},
        {"a selector that matches nothing, in tap", "tap Nobody", "s.play:1: expected Nobody to tap got ", 0},
        {"a selector that matches nothing, in set", "set Nobody.active true",
         "s.play:1: expected Nobody.active to set got ", 0},
        {"a text compared with a number", "expect Mover.name == 5",
         "s.play:1: expected Mover.name == 5 got \"Mover\"", 0},
        {"a number compared with a text", "wait-frames 1\nexpect Mover.position.x == \"1\"",
         "s.play:2: expected Mover.position.x == \"1\" got 1", 1},
        {"a flag compared with a number", "expect Banner.active == 0",
         "s.play:1: expected Banner.active == 0 got false", 0},
        {"the first failure ends the run", "expect Banner.active == true\nexpect Banner.active == false",
         "s.play:1: expected Banner.active == true got false", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        EXPECT_EQ(h.run(c.script), 1);
        ASSERT_EQ(h.reports.size(), 1u);
        EXPECT_EQ(h.report().substr(0, std::string(c.report).size()), c.report) << h.report();
        EXPECT_EQ(h.framesRun, c.frames);
    }
}

TEST(ScriptRunner, WaitsEndInTheFrameTheirConditionHolds) {
    Harness h;
    EXPECT_EQ(h.run("until Mover.position.x >= 10 timeout 1\n"
                    "expect Mover.position.x == 10\n"
                    "until-log \"tick 15\" timeout 1\n"
                    "expect Mover.position.x == 15\n"
                    // Already true: no frame is stepped.
                    "until Mover.position.x == 15 timeout 0\n"
                    "expect-log \"tick 3\"\n"
                    "wait 0.5\n"
                    "expect Mover.position.x == 45\n"),
              0)
        << h.report();
    EXPECT_EQ(h.framesRun, 45);
    EXPECT_TRUE(h.reports.empty());
}

TEST(ScriptRunner, UntilLogWaitsOnlyForLinesAfterTheOneItLastFound) {
    Harness h;
    // "tick 5" was found by the first wait; the second must see a new one, and none comes.
    EXPECT_EQ(h.run("until-log \"tick 5\" timeout 1\nuntil-log \"tick 5\" timeout 0.1"), 1);
    EXPECT_EQ(h.report(), "s.play:2: expected the log line \"tick 5\" within 0.1 s, got none");
    EXPECT_EQ(h.framesRun, 5 + 6);
}

TEST(ScriptRunner, BadUseOfACommandIsABadScriptNotAFailedExpectation) {
    struct Case {
        const char* script;
        const char* report;
    } cases[] = {
        {"expect Mover.position.x 3 4", "s.play:1: expected SUBJECT OP VALUE"},
        {"until Mover.active == true after 3", "s.play:1: until ... takes an optional \"timeout SECONDS\""},
        {"expect Mover.active == true 3", "s.play:1: unexpected words after the expectation"},
        {"call Mover.position.Jump", "s.play:1: Mover.position is a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Harness h;
        EXPECT_EQ(h.run(c.script), 2);
        EXPECT_EQ(h.report().substr(0, std::string(c.report).size()), c.report) << h.report();
    }
}
