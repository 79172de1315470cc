#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;

namespace {

struct Latecomer : WorldService {
    explicit Latecomer(World&) {}
    int ends = 0;
    void endOfFrame() override { ++ends; }
};

// Creates another service in the middle of a frame, as a scene switch creating its asset store does.
struct Starter : WorldService {
    explicit Starter(World& w) : world(w) {}
    World& world;
    void beginFrame() override { world.service<Latecomer>(); }
};

struct Bystander : WorldService {
    explicit Bystander(World&) {}
    int begins = 0;
    void beginFrame() override { ++begins; }
};

} // namespace

TEST(WorldServices, AServiceCreatedDuringAFrameJoinsItsLaterPhases) {
    TestWorld w;
    w->service<Starter>();
    auto& bystander = w->service<Bystander>(); // a full list, so the new service makes it grow
    w.frames(1);
    EXPECT_EQ(bystander.begins, 1);
    EXPECT_EQ(w->service<Latecomer>().ends, 1);
}
