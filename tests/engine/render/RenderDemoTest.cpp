// The demo scene drawn offscreen: key elements show where their rects and positions say. No
// golden pictures: each check reads a colour inside a rect or at a projected point.

#include "engine/camera/Camera.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Sky.hpp"
#include "engine/ui/UiQuery.hpp"
#include "tests/engine/render/RenderTestSupport.hpp"

#include <cstdlib>

namespace candy::test {

namespace {

const std::string kDemo = std::string(CANDY_TEST_DIR) + "/fixtures/render_demo.json";

struct Px {
    int x0, y0, x1, y1;
};

// The node's screen rect, shrunk by `inset` of its size on every side.
Px rectOf(World& w, const char* path, float inset = 0.2f) {
    Node* n = w.find(path);
    EXPECT_NE(n, nullptr) << path;
    Rect r;
    if (!n || !uiScreenRect(*n, r)) return {0, 0, 0, 0};
    return {static_cast<int>(r.x + r.width * inset), static_cast<int>(r.y + r.height * inset),
            static_cast<int>(r.xMax() - r.width * inset), static_cast<int>(r.yMax() - r.height * inset)};
}

Vector2 projected(World& w, Vector3 p) {
    Vector3 s = Camera::main(w)->worldToScreenPoint(p);
    return {s.x, s.y};
}

class RenderDemo : public ::testing::Test {
  protected:
    void SetUp() override {
        CANDY_OPEN_OFFSCREEN_DISPLAY(display, 640, 360);
        std::string error;
        ASSERT_TRUE(loadScene(w, kDemo, error)) << error;
    }
    Display display;
    TestWorld w;
};

} // namespace

TEST_F(RenderDemo, KeyElementsAppearWhereTheirRectsSay) {
    Picture p = renderFrame(display, w, 30);
    if (const char* tmp = std::getenv("CANDY_TEST_TMP")) {
        std::string error;
        display.screenshot(std::string(tmp) + "/render_demo.png", error);
    }
    World& world = w.world();

    // The play button: its green around the white play picture.
    Px play = rectOf(world, "Canvas/Play", 0.08f);
    const Rgba green{0x2e, 0xcc, 0x40};
    EXPECT_GT(p.shareNear(play.x0, play.y0, play.x0 + 20, play.y1, green, 30), 0.9f);
    EXPECT_GT(p.shareNear(play.x1 - 20, play.y0, play.x1, play.y1, green, 30), 0.9f);
    Px icon = rectOf(world, "Canvas/Play/Icon", 0.4f);
    EXPECT_GT(p.shareNear(icon.x0, icon.y0, icon.x1, icon.y1, {255, 255, 255}, 20), 0.9f);

    // The progress bar is filled halfway from the left.
    Px bar = rectOf(world, "Canvas/Progress", 0.25f);
    const Rgba orange{0xff, 0x95, 0x00};
    EXPECT_GT(p.shareNear(bar.x0, bar.y0, bar.x0 + 30, bar.y1, orange, 20), 0.95f);
    EXPECT_LT(p.shareNear(bar.x1 - 30, bar.y0, bar.x1, bar.y1, orange, 60), 0.05f);

    // The title's letters are white, on a part of its rect only.
    Px title = rectOf(world, "Canvas/Title", 0.1f);
    const float letters = p.shareNear(title.x0, title.y0, title.x1, title.y1, {255, 255, 255}, 10);
    EXPECT_GT(letters, 0.1f);
    EXPECT_LT(letters, 0.8f);

    // The shop's front face is lit pink where the camera sees its centre.
    Vector2 shop = projected(world, {0, 1.25f, 2.0f});
    Rgba c = p.at(static_cast<int>(shop.x), static_cast<int>(shop.y));
    EXPECT_GT(c.r, 180);
    EXPECT_LT(c.g, 140);
    EXPECT_GT(c.b, 90);

    // The sky, not the camera's navy background, fills the top of the view.
    Rgba sky = p.at(5, 5);
    EXPECT_GT(sky.b, 200);
    EXPECT_GT(sky.g, 120);

    // The speech bubble floats above the shop: white next to its text.
    Vector2 bubble = projected(world, {0.9f, 3.6f, 2.0f});
    EXPECT_GT(p.shareNear(static_cast<int>(bubble.x) - 2, static_cast<int>(bubble.y) - 2,
                          static_cast<int>(bubble.x) + 2, static_cast<int>(bubble.y) + 2, {255, 255, 255},
                          10),
              0.9f);
}

TEST_F(RenderDemo, SkyTurnsWithItsRotationParameter) {
    Sky* sky = w->findService<Sky>();
    ASSERT_TRUE(sky && sky->hasMaterial());
    Picture a = renderFrame(display, w);
    sky->setFloat("_Rotation", 40);
    Picture b = renderFrame(display, w);
    sky->setFloat("_Rotation", 360);
    Picture c = renderFrame(display, w);
    // Compare the sky band above the horizon.
    int moved = 0, back = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < a.width; x += 2) {
            Rgba pa = a.at(x, y), pb = b.at(x, y), pc = c.at(x, y);
            if (std::abs(pa.r - pb.r) + std::abs(pa.g - pb.g) + std::abs(pa.b - pb.b) > 30) ++moved;
            if (std::abs(pa.r - pc.r) + std::abs(pa.g - pc.g) + std::abs(pa.b - pc.b) > 6) ++back;
        }
    }
    EXPECT_GT(moved, 200) << "the clouds should have moved";
    EXPECT_LT(back, 20) << "a full turn shows the same sky";
}

TEST_F(RenderDemo, ObjectsCopyTheirMaterialOnlyWhenAskedAndDrawTheCopy) {
    Node* ball = w->find("Ball");
    ASSERT_NE(ball, nullptr);
    auto* r = ball->getComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    Material* shared = r->sharedMaterial();
    r->material()->color = {0.1f, 0.2f, 1.0f, 1};
    Picture p = renderFrame(display, w);
    Vector2 at = projected(w.world(), ball->position() + Vector3{0, 0.3f, -0.5f});
    Rgba c = p.at(static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_GT(c.b, c.r + 60) << "the ball shows its own blue copy";
    EXPECT_FLOAT_EQ(shared->color.b, 0x3f / 255.0f) << "the shared yellow is untouched";
}

} // namespace candy::test
