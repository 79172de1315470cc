// The machine yard's job counter: every job counts once, however often its volume reports it,
// and the level completes exactly when the last different job is done.

#include "story/JobCounter.hpp"
#include "support/SceneFixture.hpp"

#include <gtest/gtest.h>

using namespace candy;
using namespace candy::test;

namespace {

struct Yard {
    TestWorld w;
    JobCounter* counter = nullptr;
    Node* complete = nullptr;
    explicit Yard(int jobs) {
        loadSceneText(w, R"({"nodes": [{"id": "yard", "name": "Yard", "components": [{"class": "JobCounter",
                         "fields": {"jobs": )" +
                             std::to_string(jobs) +
                             R"(, "onAllDone": [{"target": "#done", "call": "SetActive", "args": [true]}]}}]},
                         {"id": "done", "name": "Complete", "active": false}]})");
        counter = w->find("Yard")->getComponent<JobCounter>();
        complete = w->find("Complete");
        w.frames(1);
    }
};

} // namespace

TEST(JobCounter, CompletesOnTheLastDifferentJobOnly) {
    Yard y(3);
    ASSERT_NE(y.counter, nullptr);
    // A crate pushed out of its bay and back in reports the same job again: it still counts once.
    for (int job : {1, 1, 2, 2, 1}) {
        y.counter->Report(job);
        EXPECT_FALSE(y.complete->activeSelf()) << job;
    }
    EXPECT_EQ(y.counter->done, 2);
    y.counter->Report(3);
    EXPECT_EQ(y.counter->done, 3);
    EXPECT_TRUE(y.complete->activeSelf());
    // After the level is complete nothing more is counted, and the completion never runs again.
    y.complete->setActive(false);
    y.counter->Report(4);
    EXPECT_EQ(y.counter->done, 3);
    EXPECT_FALSE(y.complete->activeSelf());
}
