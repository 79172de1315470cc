/*
 * Builds a menu from scene text and taps its button, following the path from the JSON action list
 * to a C++ method. The component class is registered before the builder runs, since the scene
 * refers to it by name. The built roots are then attached to the world's scene root, after which
 * nodes can be found, measured and tapped.
 */
#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/SceneBuilder.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiQuery.hpp"
#include "support/UiBuild.hpp"

#include <gtest/gtest.h>

using namespace candy;
using namespace candy::test;

namespace {

struct MenuCounter : Behaviour {
    int presses = 0;
    void add(int n) { presses += n; }
    // Exposes add() under the name the scene's "call" uses; the single entry of "args" becomes n.
    static void bind(ClassBuilder<MenuCounter>& c) { c.op("add", &MenuCounter::add, {"n"}); }
};

const char* kMenu = R"({
  "nodes": [
    {"id": "menu", "name": "Menu", "components": [{"class": "MenuCounter"}]},
    {"name": "Canvas", "components": [{"class": "Canvas", "fields": {"sortingOrder": 2, "referenceResolution": [640, 360]}}],
     "children": [
       {"name": "Play", "components": [
          {"class": "RectLayout", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                             "anchoredPosition": [50, 50], "sizeDelta": [100, 40]}},
          {"class": "Image", "fields": {"color": "#ffcc00", "type": "Filled", "fillMethod": "Radial360", "fillAmount": 3}},
          {"class": "Button", "fields": {"onClick": [{"target": "#menu/MenuCounter", "call": "add", "args": [2]}]}}],
        "children": [
          {"name": "Label", "components": [
             {"class": "RectLayout", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
             {"class": "Text", "fields": {"text": "Play", "alignment": "MiddleCenter", "fontSize": 24, "bold": true}}]}]}]}
  ]
})";

} // namespace

TEST(UiScene, ButtonFromASceneFileRunsItsActionListWhenTapped) {
    ClassRegistry::instance().add<MenuCounter>("MenuCounter");
    TestWorld w;
    SceneBuilder builder(w.world(), "menu.json", "");
    ASSERT_TRUE(builder.prepare(Json::parse(kMenu)) && builder.buildAll() && !builder.failed())
        << builder.error();
    for (auto& root : builder.take().roots)
        root.release()->setParent(w->sceneRoot(), false);

    Node* play = w->find("Canvas/Play");
    ASSERT_NE(play, nullptr);
    // The scene says fillAmount 3, which must come back limited to 1.
    EXPECT_FLOAT_EQ(play->getComponent<Image>()->fillAmount(), 1);
    EXPECT_EQ(w->find("Label")->getComponent<Text>()->alignment, TextAnchor::MiddleCenter);
    // 1280x720 against 640x360: everything is drawn twice as large.
    Rect r;
    ASSERT_TRUE(uiScreenRect(*play, r));
    // Position 50 and size 100 by 40 double to 100 and 200 by 80, so the centre tapped below is
    // (200, 140).
    EXPECT_EQ(r, Rect(100, 100, 200, 80));

    // Tap the middle of it, as a play script does: the label lets the press through.
    EXPECT_EQ(uiHitTest(w.world(), r.center()), play);
    pointerStep(w, r.center(), true);
    pointerStep(w, r.center(), false);
    // One tap adds the scene's argument 2, so this shows both that the action ran once and that
    // its argument arrived.
    EXPECT_EQ(w->find("Menu")->getComponent<MenuCounter>()->presses, 2);
}
