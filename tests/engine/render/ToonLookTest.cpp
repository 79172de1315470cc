// Toon shading and outlines, drawn through the offscreen display.

#include "engine/camera/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "tests/engine/render/RenderTestSupport.hpp"

#include <cstdlib>
#include <memory>

namespace candy::test {

namespace {

// A camera 5 m in front of the origin on a green background, lit from the upper left.
struct Stage {
    TestWorld w;
    std::vector<std::unique_ptr<Material>> materials;
    Stage() {
        Node* cam = w.node("Main Camera");
        cam->setTag("MainCamera");
        cam->setLocalPosition({0, 0, -5});
        cam->addComponent<Camera>()->backgroundColor = {0, 1, 0, 1};
        Node* sun = w.node("Sun");
        sun->setLocalEulerAngles({30, 40, 0});
        auto* light = sun->addComponent<Light>();
        light->shadows = false;
        light->ambientColor = {0.3f, 0.3f, 0.3f, 1};
    }
    Material* shape(const char* primitive, Vector3 at, Shading shading, float outline, float scale = 1.5f) {
        Node* n = w.node(primitive);
        n->setLocalPosition(at);
        n->setLocalScale({scale, scale, scale});
        auto* r = n->addComponent<MeshRenderer>();
        r->setPrimitive(primitive);
        auto m = std::make_unique<Material>();
        m->color = {0.9f, 0.5f, 0.6f, 1};
        m->shading = shading;
        m->rim = 0;
        m->outline.width = outline;
        m->outline.color = {0, 0, 1, 1};
        r->setSharedMaterial(m.get());
        materials.push_back(std::move(m));
        return materials.back().get();
    }
};

// The picture is 640 x 360; at 5 m the camera's 60 degrees show 2 tan(30) 5 m from top to bottom.
constexpr int kW = 640, kH = 360;
const float kPixelsPerMetre = kH / (2 * 0.57735f * 5);
int column(float x) {
    return kW / 2 + static_cast<int>(x * kPixelsPerMetre);
}

bool isOutline(Rgba c) {
    return c.b > 200 && c.r < 40 && c.g < 40;
}

// Steps in brightness between neighbouring pixels along row y from x0 to x1.
int brightnessSteps(const Picture& p, int y, int x0, int x1) {
    int steps = 0;
    for (int x = x0 + 1; x < x1; ++x) {
        const Rgba a = p.at(x - 1, y), b = p.at(x, y);
        if (std::abs((a.r + a.g + a.b) - (b.r + b.g + b.b)) > 2) ++steps;
    }
    return steps;
}

} // namespace

TEST(ToonLook, ToonLightComesInBandsWhereSmoothLightIsAGradient) {
    Display display;
    CANDY_OPEN_OFFSCREEN_DISPLAY(display, kW, kH);
    Stage s;
    s.shape("sphere", {-1.2f, 0, 0}, Shading::Smooth, 0);
    s.shape("sphere", {1.2f, 0, 0}, Shading::Toon, 0);
    Picture p = renderFrame(display, s.w);
    // Across the middle of each ball, from the lit side to the shaded one (the inner 80%).
    const int half = static_cast<int>(0.75f * 0.8f * kPixelsPerMetre);
    const int smooth = brightnessSteps(p, kH / 2, column(-1.2f) - half, column(-1.2f) + half);
    const int toon = brightnessSteps(p, kH / 2, column(1.2f) - half, column(1.2f) + half);
    EXPECT_GT(smooth, half) << "a gradient changes at almost every pixel";
    EXPECT_LT(toon, half / 2) << "bands are flat between soft edges";
    EXPECT_GT(toon, 0) << "there is more than one band";
}

TEST(ToonLook, OutlinesRingTheSilhouetteAndJoinAtABoxsCorners) {
    Display display;
    CANDY_OPEN_OFFSCREEN_DISPLAY(display, kW, kH);
    Stage s;
    s.shape("sphere", {-1.2f, 0, 0}, Shading::Toon, 16);
    s.shape("box", {1.3f, 0, 0}, Shading::Smooth, 16, 1.2f);
    Picture p = renderFrame(display, s.w);
    // 16 pixels of a 720-line picture are 8 of this 360-line one: a ring just outside the ball's
    // edge, all round it, and none inside it or far from it.
    const int mid = kH / 2;
    int left = 0;
    while (left < kW / 2 && !isOutline(p.at(left, mid)))
        ++left;
    ASSERT_LT(left, kW / 2) << "an outline left of the ball";
    EXPECT_NEAR(left, column(-1.2f - 0.75f) - 8, 6) << "just outside the edge";
    int run = 0;
    while (isOutline(p.at(left + run, mid)))
        ++run;
    EXPECT_GE(run, 6);
    EXPECT_LE(run, 10);
    const Rgba inside = p.at(left + run + 2, mid);
    EXPECT_FALSE(isOutline(inside));
    EXPECT_GT(inside.r, 60) << "the ball itself is drawn inside the ring";
    const int ballTop = mid - static_cast<int>(0.75f * kPixelsPerMetre);
    EXPECT_GT(p.shareNear(column(-1.2f) - 2, ballTop - 7, column(-1.2f) + 2, ballTop - 2, {0, 0, 255}), 0.9f)
        << "the ring goes over the top too";
    EXPECT_EQ(p.shareNear(0, 0, 40, 40, {0, 0, 255}), 0.0f);
    // The box's corners: its top line reaches out as far as its side line, instead of breaking
    // where the sides (each with normals of its own) meet.
    const int boxCentre = column(1.3f);
    int top = 0;
    while (top < mid && !isOutline(p.at(boxCentre, top)))
        ++top;
    ASSERT_LT(top, mid) << "an outline over the box";
    int corner = 0, side = 0;
    for (int x = boxCentre; x < kW; ++x) {
        if (isOutline(p.at(x, top + 2))) corner = x;
        if (isOutline(p.at(x, mid))) side = x;
    }
    EXPECT_GE(corner, side - 3) << "the top line reaches the side line";
    EXPECT_GT(side, column(1.3f + 0.6f)) << "outside the box's side";

    // Without a width, nothing.
    for (auto& m : s.materials)
        m->outline.width = 0;
    p = renderFrame(display, s.w);
    EXPECT_EQ(p.shareNear(0, 0, kW, kH, {0, 0, 255}), 0.0f);
}

} // namespace candy::test
