/*
 * Loads each level of the real game in turn and checks its screen layout in two passes. The first
 * compares the sorting order of the level interface's canvas with that of the other screen-space
 * root canvases that hold controls. The second compares the rectangles of the controls visible at
 * the start, pair by pair.
 */
#include "engine/core/World.hpp"
#include "engine/input/AxisButton.hpp"
#include "engine/input/AxisSlider.hpp"
#include "engine/input/Joystick.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectLayout.hpp"
#include "flow/InGameUIManager.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace candy;
using candy::test::TestWorld;

namespace {

// A new kind of touch control has to be added here, or both passes will overlook it.
bool isControl(const Node& n) {
    return n.getComponent<Button>() || n.getComponent<AxisButton>() || n.getComponent<Joystick>() ||
           n.getComponent<AxisSlider>();
}

// Visits a node before its children and does not ask whether it is active, so callers that care
// must check. `f` must not add or remove children, as the list is being walked.
void eachNode(Node& n, const std::function<void(Node&)>& f) {
    f(n);
    for (const auto& c : n.children())
        eachNode(*c, f);
}

} // namespace

// In every level the pause menu and the level-complete screen (both on the shared level
// interface) draw and take touches above every machine control, picture strip and button of the
// level, so that nothing of the level hides the pause menu's home button or the next button.
TEST(LevelLayering, ThePauseMenuAndTheCompleteScreenAreAboveEveryLevelsControls) {
    TestWorld w;
    auto& loader = w->service<SceneLoader>();
    std::string error;
    ASSERT_TRUE(loader.configure(std::string(CANDY_SOURCE_DIR) + "/levels",
                                 std::string(CANDY_SOURCE_DIR) + "/assets", error))
        << error;
    for (int level = loader.firstLevel(); level <= loader.lastLevel(); ++level) {
        SCOPED_TRACE("build index " + std::to_string(level));
        ASSERT_TRUE(loader.loadImmediately(level));
        w.frames(1);
        const Canvas* levelUi = nullptr;
        std::vector<const Canvas*> withControls;
        for (const auto& root : w->sceneRoot()->children())
            eachNode(*root, [&](Node& n) {
                const Canvas* canvas = n.getComponent<Canvas>();
                if (!canvas || !canvas->isRootCanvas() || !canvas->isScreenSpace()) return;
                // The level interface is recognised by the manager on the canvas's own node.
                // Returning here keeps its own buttons out of `withControls`; otherwise it would
                // be compared with itself and fail the strict "less than" below.
                if (n.getComponent<InGameUIManager>()) {
                    levelUi = canvas;
                    return;
                }
                bool controls = false;
                eachNode(n, [&](Node& m) { controls = controls || isControl(m); });
                if (controls) withControls.push_back(canvas);
            });
        ASSERT_NE(levelUi, nullptr);
        ASSERT_NE(levelUi->node().findInSubtree("PauseMenu"), nullptr);
        ASSERT_NE(levelUi->node().findInSubtree("LevelComplete"), nullptr);
        for (const Canvas* c : withControls)
            EXPECT_LT(c->sortingOrder, levelUi->sortingOrder) << c->node().path();
        // Nor does a control shown at the start lie over another one.
        std::vector<std::pair<std::string, Rect>> shown;
        for (const auto& root : w->sceneRoot()->children())
            eachNode(*root, [&](Node& n) {
                const auto* layout = n.getComponent<RectLayout>();
                if (layout && n.activeInHierarchy() && isControl(n))
                    shown.emplace_back(n.path(), layout->screenRect());
            });
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const Rect& a = shown[i].second;
                const Rect& b = shown[j].second;
                // Rectangles may share up to one pixel. If a ends at x = 100, b starting at 99
                // passes, while b starting at 98 overlaps when the other sides do too.
                const bool overlap =
                    a.x < b.xMax() - 1 && b.x < a.xMax() - 1 && a.y < b.yMax() - 1 && b.y < a.yMax() - 1;
                EXPECT_FALSE(overlap) << shown[i].first << " and " << shown[j].first;
            }
    }
}
