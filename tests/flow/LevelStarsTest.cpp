#include "flow/LevelStars.hpp"

#include "engine/platform/PersistentStore.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/ui/Image.hpp"
#include "flow/SceneChain.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace candy;
using candy::test::TestWorld;

// The shipped level selection, opened with Level 2's kept stars in the store: under its button as
// many gold stars as were earned, the rest pale slots; nothing for a level never won, and nothing
// under the other buttons.
TEST(LevelStars, TheSelectionShowsTheStarsKeptForEachLevel) {
    struct Case {
        std::optional<int> stored; // "stars2", or no key
        int gold;                  // gold stars shown (of three places); -1: no stars at all
    } cases[] = {{std::nullopt, -1}, {0, -1}, {1, 1}, {2, 2}, {3, 3}, {9, 3}, {-4, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "no key");
        TestWorld w;
        if (c.stored) store(w.world()).setInt(prefs::starsKey(2), *c.stored);
        store(w.world()).setInt(prefs::levelKey(2), 1);
        auto& loader = w->service<SceneLoader>();
        std::string error;
        ASSERT_TRUE(loader.configure(std::string(CANDY_SOURCE_DIR) + "/levels",
                                     std::string(CANDY_SOURCE_DIR) + "/assets", error))
            << error;
        ASSERT_TRUE(loader.loadImmediately(scenes::kLevelSelection));
        w.frames(2);
        for (int level = 1; level <= 10; ++level) {
            const std::string stars = "SelectionCanvas/Level" + std::to_string(level) + "Button/Stars";
            Node* row = w->find(stars);
            ASSERT_NE(row, nullptr) << stars;
            const auto* shown = row->getComponent<LevelStars>();
            ASSERT_NE(shown, nullptr);
            const int gold = level == 2 ? c.gold : -1;
            EXPECT_EQ(shown->earned, std::max(gold, 0)) << level;
            for (int i = 0; i < 3; ++i) {
                Node* place = w->find(stars + "/Star" + std::to_string(i));
                ASSERT_NE(place, nullptr);
                EXPECT_EQ(place->activeInHierarchy(), gold > 0) << level << " star " << i;
                if (gold <= 0) continue;
                const Sprite* sprite = place->getComponent<Image>()->sprite.get();
                EXPECT_EQ(sprite, (i < gold ? shown->star : shown->slot).get()) << "star " << i;
                EXPECT_NE(sprite, nullptr);
            }
        }
    }
}
