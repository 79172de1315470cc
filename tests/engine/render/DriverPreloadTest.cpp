// A GL driver loaded ahead on a worker: the display opened after it draws as any other, and a
// second display after the worker's display went still opens.

#include "engine/gl/DriverPreload.hpp"
#include "engine/camera/Camera.hpp"
#include "tests/engine/render/RenderTestSupport.hpp"

namespace candy::test {

TEST(DriverPreload, DisplaysOpenedAfterItDrawAsAlways) {
    gl::startDriverPreload();
    gl::startDriverPreload(); // once only
    TestWorld w;
    Node* cam = w.node("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<Camera>()->backgroundColor = {1, 0.5f, 0, 1};
    for (int round = 0; round < 2; ++round) {
        Display display;
        CANDY_OPEN_OFFSCREEN_DISPLAY(display, 64, 36);
        Picture p = renderFrame(display, w);
        EXPECT_GT(p.shareNear(0, 0, 64, 36, {255, 128, 0, 255}, 2), 0.99f) << "round " << round;
    }
    gl::awaitDriverPreload(); // nothing left to wait for
    gl::endDriverPreload();
}

} // namespace candy::test
