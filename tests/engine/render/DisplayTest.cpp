/*
 * Renders one offscreen frame through a camera whose viewport is the right half, then reads pixels
 * back to check where the background landed.
 */
#include "engine/camera/Camera.hpp"
#include "tests/engine/render/RenderTestSupport.hpp"

namespace candy::test {

TEST(Display, ClearsToTheMainCameraBackgroundInsideItsViewport) {
    Display display;
    CANDY_OPEN_OFFSCREEN_DISPLAY(display, 320, 200);
    TestWorld w;
    Node* camNode = w.node("Main Camera");
    camNode->setTag("MainCamera");
    auto* cam = camNode->addComponent<Camera>();
    cam->backgroundColor = {1, 0.5f, 0, 1};
    // Right half of the screen only.
    cam->viewportPosition = {0.5f, 0};
    cam->viewportSize = {0.5f, 1};
    Picture p = renderFrame(display, w);
    ASSERT_EQ(p.width, 320);
    ASSERT_EQ(p.height, 200);
    // The split is at 320 * 0.5 = 160; both samples keep ten pixels away from it.
    EXPECT_GT(p.shareNear(170, 10, 310, 190, {255, 128, 0}, 4), 0.99f);
    EXPECT_EQ(p.shareNear(10, 10, 150, 190, {255, 128, 0}, 4), 0.0f);
}

} // namespace candy::test
