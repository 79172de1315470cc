// The 3D view drawn smaller apart from the picture and scaled up into it: the picture is the
// same picture (the whole view where the camera puts it), the user interface over it is drawn at
// the full size, and the share can change from one frame to the next.

#include "engine/camera/Camera.hpp"
#include "engine/core/Input.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectLayout.hpp"
#include "tests/engine/render/RenderTestSupport.hpp"

#include <cstdlib>
#include <memory>

namespace candy::test {

namespace {

constexpr int kW = 320, kH = 180;
const Rgba kSky{102, 178, 255, 255};
const Rgba kUi{255, 255, 255, 255};

struct Stage {
    TestWorld w;
    Camera* camera = nullptr;
    std::unique_ptr<Material> red = std::make_unique<Material>();
    Stage() {
        w->input().setScreenSize({kW, kH});
        Node* cam = w.node("Main Camera");
        cam->setTag("MainCamera");
        cam->setLocalPosition({0, 0, -6});
        camera = cam->addComponent<Camera>();
        camera->backgroundColor = {0.4f, 0.7f, 1, 1};
        w.node("Sun")->addComponent<Light>();
        Node* box = w.node("Box");
        auto* r = box->addComponent<MeshRenderer>();
        r->setPrimitive("box");
        red->shader = ShaderKind::Unlit;
        red->color = {1, 0, 0, 1};
        r->setSharedMaterial(red.get());
        // A white panel in the top-left corner of the screen, from (0, 0) to (80, 45).
        Node* canvas = w.node("Canvas");
        canvas->addComponent<Canvas>()->referenceResolution = {kW, kH};
        Node* panel = w.node("Panel", canvas);
        auto* layout = panel->addComponent<RectLayout>();
        layout->anchorMin = {0, 0};
        layout->anchorMax = {0, 0};
        layout->pivot = {0, 0};
        layout->sizeDelta = {80, 45};
        panel->addComponent<Image>()->color = {1, 1, 1, 1};
    }
};

bool near(Rgba a, Rgba b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// The red box's bounds in the picture: x0, y0, x1, y1 (exclusive).
struct Bounds {
    int x0 = kW, y0 = kH, x1 = 0, y1 = 0;
};
Bounds redBounds(const Picture& p) {
    Bounds b;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const Rgba c = p.at(x, y);
            if (c.r > 200 && c.g < 60 && c.b < 60) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x + 1);
                b.y1 = std::max(b.y1, y + 1);
            }
        }
    return b;
}

} // namespace

TEST(ScaledView, TheWholeViewIsScaledUpUnderAUserInterfaceDrawnAtFullSize) {
    // The camera over the whole screen, and over its right half only.
    for (const float viewLeft : {0.0f, 0.5f}) {
        SCOPED_TRACE(viewLeft);
        Stage s;
        s.camera->viewportPosition = {viewLeft, 0};
        s.camera->viewportSize = {1 - viewLeft, 1};
        Display display;
        CANDY_OPEN_OFFSCREEN_DISPLAY(display, kW, kH);
        const Picture full = renderFrame(display, s.w);
        display.setViewScale(0.5f);
        const Picture half = renderFrame(display, s.w);
        ASSERT_EQ(half.width, kW);
        ASSERT_EQ(half.height, kH);
        // The box where it is at the full size, within a pixel or two of the coarser edges.
        const Bounds a = redBounds(full), b = redBounds(half);
        ASSERT_LT(a.x0, a.x1) << "the box is in the picture";
        EXPECT_NEAR(b.x0, a.x0, 2);
        EXPECT_NEAR(b.x1, a.x1, 2);
        EXPECT_NEAR(b.y0, a.y0, 2);
        EXPECT_NEAR(b.y1, a.y1, 2);
        // The view reaches the far corner, and (with the camera on the right half) leaves the
        // left half to the picture's own background as before.
        EXPECT_TRUE(near(half.at(kW - 1, kH - 1), kSky, 2));
        EXPECT_TRUE(near(half.at(static_cast<int>(viewLeft * kW) + 1, kH - 1), kSky, 2));
        if (viewLeft > 0) {
            EXPECT_TRUE(near(half.at(kW / 4, kH - 1), full.at(kW / 4, kH - 1), 2));
        }
        // The panel's edges are as sharp as at the full size: its last pixels white, the next
        // ones the picture under it.
        for (const auto& [x, y] : {std::pair{79, 20}, {20, 44}, {0, 0}})
            EXPECT_TRUE(near(half.at(x, y), kUi, 0)) << x << "," << y;
        for (const auto& [x, y] : {std::pair{80, 20}, {20, 45}})
            EXPECT_TRUE(near(half.at(x, y), full.at(x, y), 2)) << x << "," << y;
        // Back to the full size: the same picture as before.
        display.setViewScale(1);
        EXPECT_EQ(renderFrame(display, s.w).pixels, full.pixels);
    }
}

} // namespace candy::test
