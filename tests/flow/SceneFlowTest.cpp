/*
 * Covers small pieces of the flow between scenes: the store address behind the more-games button,
 * the lock on a level button and the object that survives scene changes. The address is a pure
 * function of its arguments; the other two need a world and one frame for their components to act.
 */
#include "engine/core/Instances.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectLayout.hpp"
#include "flow/StayAwake.hpp"
#include "flow/checkifUnlocked.hpp"
#include "flow/mainMenuManager.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;

TEST(SceneFlow, MoreGamesAddressEscapesTheAccountName) {
    // Characters with a meaning in a query must be escaped, or an account named "A&B=C?" would end
    // the id parameter at the "&". Other text is escaped byte by byte in UTF-8, so "ü" becomes
    // %C3%BC, while letters, digits and "-", "_", ".", "~" stay as they are.
    struct Case {
        const char* account;
        const char* query;
    } cases[] = {
        {"Candy Shop Builders", "Candy%20Shop%20Builders"},
        {"A&B=C?", "A%26B%3DC%3F"},
        {"Süß", "S%C3%BC%C3%9F"},
        {"plain-name_1.0~", "plain-name_1.0~"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(mainMenuManager::moreGamesURL("play.google.com", c.account),
                  std::string("https://play.google.com/store/apps/developer?id=") + c.query + "&hl=en");
    }
}

TEST(SceneFlow, LevelButtonIsUnlockedOnlyByTheValueOne) {
    struct Case {
        int stored; // -1: no value
        bool unlocked;
    } cases[] = {{-1, false}, {0, false}, {2, false}, {1, true}};
    // With level number 3 the lock reads the key "level3". A stored 2 keeps the button disabled,
    // so the test is for exactly 1 and not for any value above 0.
    for (auto& c : cases) {
        TestWorld w;
        auto& store = w->service<Platform>().store();
        if (c.stored >= 0) store.setInt("level3", c.stored);
        Node* n = w.node("Level3Button");
        n->addComponent<RectLayout>();
        auto* image = n->addComponent<Image>();
        auto* button = n->addComponent<Button>();
        auto* lock = n->addComponent<checkifUnlocked>();
        lock->levelno = 3;
        w.frames(1);
        EXPECT_EQ(button->enabled(), c.unlocked) << c.stored;
        // The test stores nothing for level 1, yet its key holds 1 after the frame: the first
        // level is opened without being won.
        EXPECT_EQ(store.getInt("level1", 0), 1);
        (void)image;
    }
}

TEST(SceneFlow, ASecondStayAwakeRemovesItsOwnNode) {
    TestWorld w;
    Node* first = w.node("StayAwake");
    first->addComponent<StayAwake>();
    Node* second = w.node("StayAwake copy");
    auto* copy = second->addComponent<StayAwake>();
    EXPECT_TRUE(copy->created());
    // The reference turns empty when the node is destroyed. The plain pointers second and copy
    // must not be used after the frame.
    Ref<Node> secondRef(second);
    w.frames(1);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(first->parent(), w->persistentRoot());
    EXPECT_EQ(w->service<Platform>().app().screenSleepTimeout(), AppServices::kSleepNever);
}
