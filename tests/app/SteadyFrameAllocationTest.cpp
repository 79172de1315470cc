// Frames in a steady state allocate nothing from the heap: Level 1 while a customer waits to be
// served, and the menus while nobody touches them. Headless, as the tests run.

#include "engine/platform/Platform.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/ui/UiEventSystem.hpp"
#include "story/DirectorLevel1.hpp"
#include "story/LD8.hpp"
#include "support/AllocationCounter.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace candy;
using namespace candy::test;

namespace {

class SteadyFrames : public ::testing::Test {
  protected:
    void SetUp() override {
        // No promotion server: the menus' promotions fail at once instead of downloading from
        // whatever may listen on the machine's port 8080 while the frames are counted.
        Settings settings = Settings::defaults();
        settings.set("promo.host", "");
        w->service<Platform>().install(std::move(settings), "");
        std::string error;
        ASSERT_TRUE(w->service<SceneLoader>().configure(CANDY_SOURCE_DIR "/levels",
                                                        CANDY_SOURCE_DIR "/assets", error))
            << error;
    }
    // Allocations over `frames` frames.
    std::uint64_t allocationsOver(int frames) {
        AllocationCounter count;
        w.frames(frames);
        return count.count();
    }
    TestWorld w;
};

TEST_F(SteadyFrames, Level1WhileACustomerWaitsAllocatesNothing) {
    ASSERT_TRUE(w->service<SceneLoader>().loadImmediately(3));
    auto* director = w->findComponent<DirectorLevel1>();
    ASSERT_NE(director, nullptr);
    for (int i = 0; i < 60 * 120 && !director->paused; ++i)
        w.frames(1);
    ASSERT_TRUE(director->paused) << "no customer asked within two minutes";
    w.frames(120); // the request's bubble and hints settle
    auto& ui = w->service<UiEventSystem>();
    const std::uint64_t layouts = ui.layoutCount(), hits = ui.hitTestCount();
    EXPECT_EQ(allocationsOver(300), 0u);
    EXPECT_EQ(ui.hitTestCount(), hits); // the pointer is still
    RecordProperty("layouts", static_cast<int>(ui.layoutCount() - layouts));
}

TEST_F(SteadyFrames, Level8WhileTheShopWaitsAtTheRegisterAllocatesNothing) {
    ASSERT_TRUE(w->service<SceneLoader>().loadImmediately(10));
    auto* director = w->findComponent<LD8>();
    ASSERT_NE(director, nullptr);
    for (int i = 0; i < 60 * 30 && !director->ordering; ++i)
        w.frames(1);
    ASSERT_TRUE(director->ordering) << "no customer came to the register within half a minute";
    w.frames(300); // the customer's last turn and the instruction panel settle; the hints keep moving
    EXPECT_EQ(allocationsOver(300), 0u);
}

TEST_F(SteadyFrames, IdleMenusAllocateNothing) {
    for (int scene : {0, 1}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(w->service<SceneLoader>().loadImmediately(scene));
        w.frames(120);
        EXPECT_EQ(allocationsOver(300), 0u);
    }
}

} // namespace
