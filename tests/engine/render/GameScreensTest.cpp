// The game's own screens drawn offscreen: the main menu and Level 1 show their key elements
// where their rects and positions say.

#include "app/Registration.hpp"
#include "engine/ads/AdClient.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/ui/UiQuery.hpp"
#include "tests/engine/render/RenderTestSupport.hpp"

namespace candy::test {

namespace {

// Share of the pixels in a part of the rect (fractions of its size) whose channel `c` (0 red,
// 1 green, 2 blue) stands out above the two others by `margin`.
float dominantShare(const Picture& p, const Rect& r, float fx0, float fy0, float fx1, float fy1, int c,
                    int margin = 50) {
    int hits = 0, total = 0;
    for (int y = static_cast<int>(r.y + r.height * fy0); y < static_cast<int>(r.y + r.height * fy1); ++y) {
        for (int x = static_cast<int>(r.x + r.width * fx0); x < static_cast<int>(r.x + r.width * fx1); ++x) {
            Rgba px = p.at(x, y);
            const int ch[3] = {px.r, px.g, px.b};
            ++total;
            if (ch[c] > ch[(c + 1) % 3] + margin && ch[c] > ch[(c + 2) % 3] + margin) ++hits;
        }
    }
    return total ? static_cast<float>(hits) / static_cast<float>(total) : 0.0f;
}

class GameScreens : public ::testing::Test {
  protected:
    void SetUp() override {
        CANDY_OPEN_OFFSCREEN_DISPLAY(display, 1280, 720);
        registerAllClasses();
        std::string error;
        ASSERT_TRUE(w->service<SceneLoader>().configure(std::string(CANDY_SOURCE_DIR) + "/levels",
                                                        std::string(CANDY_SOURCE_DIR) + "/assets", error))
            << error;
    }
    Rect rectOf(const char* path) {
        Node* n = w->find(path);
        Rect r;
        EXPECT_TRUE(n && uiScreenRect(*n, r)) << path;
        return r;
    }
    Display display;
    TestWorld w;
};

} // namespace

TEST_F(GameScreens, MainMenuShowsItsBigButtonsInTheirColours) {
    ASSERT_TRUE(w->service<SceneLoader>().loadImmediately(0));
    w.frames(30);
    // The menu itself, under whatever ads the facade put up (they have tests of their own).
    for (auto& view : w->service<AdClient>().views())
        view->hide();
    Picture p = renderFrame(display, w);
    struct Case {
        const char* button;
        int channel;
    };
    for (const Case& c : {Case{"MenuCanvas/PlayButton", 1}, Case{"MenuCanvas/MoreGamesButton", 2},
                          Case{"MenuCanvas/ExitButton", 0}}) {
        const Rect r = rectOf(c.button);
        ASSERT_GT(r.width, 60) << c.button << ": big enough for small fingers";
        // The button's colour fills its left and right bands, around its picture.
        EXPECT_GT(dominantShare(p, r, 0.12f, 0.35f, 0.28f, 0.75f, c.channel), 0.8f) << c.button;
        EXPECT_GT(dominantShare(p, r, 0.72f, 0.35f, 0.88f, 0.75f, c.channel), 0.8f) << c.button;
    }
    // The play picture is white in the middle of the play button.
    const Rect icon = rectOf("MenuCanvas/PlayButton/Icon");
    const Rgba mid = p.at(static_cast<int>(icon.center().x), static_cast<int>(icon.center().y));
    EXPECT_GT(std::min({mid.r, mid.g, mid.b}), 200);
}

TEST_F(GameScreens, LevelOneShowsItsCandiesOnTheCounterAndThePauseButton) {
    ASSERT_TRUE(w->service<SceneLoader>().loadImmediately(3));
    // Past the opening story, which the camera follows, when it is back at the counter.
    Picture p = renderFrame(display, w, 60 * 37);
    const Rect pause = rectOf("LevelUI/PauseButton");
    // Purple: red and blue above green.
    int purple = 0;
    for (int i = 0; i < 10; ++i) {
        Rgba c = p.at(static_cast<int>(pause.x + pause.width * 0.15f),
                      static_cast<int>(pause.y + pause.height * (0.3f + 0.05f * i)));
        if (c.r > c.g + 40 && c.b > c.g + 40) ++purple;
    }
    EXPECT_GE(purple, 8);

    Camera* cam = Camera::main(w.world());
    ASSERT_NE(cam, nullptr);
    struct Candy {
        const char* node;
        int channel;
    };
    for (const Candy& c : {Candy{"CandyRed", 0}, Candy{"CandyGreen", 1}, Candy{"CandyBlue", 2}}) {
        Node* n = w->find(c.node);
        ASSERT_NE(n, nullptr) << c.node;
        const Vector3 s = cam->worldToScreenPoint(n->position());
        ASSERT_GT(s.z, 0) << c.node << " is in front of the camera";
        const Rect around{s.x - 6, s.y - 6, 12, 12};
        EXPECT_GT(dominantShare(p, around, 0, 0, 1, 1, c.channel, 40), 0.8f) << c.node;
    }
}

} // namespace candy::test
