// The renderer's warm-up: the stand-in shapes it draws unseen in the frames after the first end
// after a bounded number of frames and leave every picture exactly as it would be without them.

#include "engine/camera/Camera.hpp"
#include "engine/core/Input.hpp"
#include "engine/gl/Renderer.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Texture.hpp"
#include "tests/engine/render/RenderTestSupport.hpp"

#include <memory>
#include <vector>

namespace candy::test {

namespace {

// Shapes of each kind the passes draw differently, under a light with shadows, over a floor.
struct Stage {
    TestWorld w;
    std::vector<std::unique_ptr<Material>> materials;
    Stage() {
        Node* cam = w.node("Main Camera");
        cam->setTag("MainCamera");
        cam->setLocalPosition({0, 2, -7});
        cam->setLocalEulerAngles({15, 0, 0});
        cam->addComponent<Camera>()->backgroundColor = {0.4f, 0.7f, 1, 1};
        w.node("Sun")->addComponent<Light>();
        shape("box", {0, -1, 0}, {8, 0.2f, 8}, {0.6f, 0.9f, 0.5f, 1});
        shape("sphere", {-2, 0.2f, 0}, {1, 1, 1}, {0.9f, 0.5f, 0.6f, 1})->shading = Shading::Toon;
        Material* outlined = shape("cylinder", {0, 0.2f, 0}, {1, 1, 1}, {1, 0.8f, 0.2f, 1});
        outlined->outline.width = 3;
        outlined->outline.color = {0.2f, 0.1f, 0.3f, 1};
        Material* sign = shape("box", {2, 0.2f, 0}, {1.5f, 1, 0.2f}, {1, 1, 1, 1});
        auto picture = std::make_unique<Texture>();
        picture->create(12, 5, {1, 0.3f, 0.5f, 1});
        picture->fillRect(0, 0, 6, 5, {0.3f, 0.3f, 1, 1});
        sign->adoptMainTexture(std::move(picture));
        shape("quad", {1, 1.5f, -1}, {1, 1, 1}, {1, 1, 1, 1})->shader = ShaderKind::Unlit;
        shape("sphere", {0, 0.5f, -1.5f}, {0.8f, 0.8f, 0.8f}, {0.3f, 0.6f, 1, 0.5f});
    }
    Material* shape(const char* primitive, Vector3 at, Vector3 size, Color color) {
        Node* n = w.node(primitive);
        n->setLocalPosition(at);
        n->setLocalScale(size);
        auto* r = n->addComponent<MeshRenderer>();
        r->setPrimitive(primitive);
        auto m = std::make_unique<Material>();
        m->color = color;
        r->setSharedMaterial(m.get());
        materials.push_back(std::move(m));
        return materials.back().get();
    }
};

constexpr int kW = 320, kH = 180;

} // namespace

TEST(WarmUp, StandInsEndSoonAndLeaveThePicturesAsTheyWouldBeWithoutThem) {
    Stage s;
    s.w->input().setScreenSize({kW, kH});
    Picture warmed;
    int frames = 0;
    {
        Display display;
        CANDY_OPEN_OFFSCREEN_DISPLAY(display, kW, kH);
        EXPECT_TRUE(display.renderer()->warmingUp());
        display.render(s.w.world());
        Picture first;
        ASSERT_TRUE(display.readPixels(first.pixels, first.width, first.height));
        EXPECT_TRUE(display.renderer()->warmingUp()) << "the first frame is left alone";
        // Each frame between draws the stand-ins of one kind unseen, then the scene as always.
        for (; display.renderer()->warmingUp() && frames < 600; ++frames) {
            display.render(s.w.world());
            Picture p;
            ASSERT_TRUE(display.readPixels(p.pixels, p.width, p.height));
            ASSERT_EQ(p.pixels, first.pixels) << "frame " << frames + 2;
        }
        EXPECT_LT(frames, 200);
        display.render(s.w.world());
        ASSERT_TRUE(display.readPixels(warmed.pixels, warmed.width, warmed.height));
    }
    Display fresh;
    CANDY_OPEN_OFFSCREEN_DISPLAY(fresh, kW, kH);
    fresh.render(s.w.world());
    Picture once;
    ASSERT_TRUE(fresh.readPixels(once.pixels, once.width, once.height));
    EXPECT_EQ(warmed.pixels, once.pixels);
    // The stage shows what it should, so that equal pictures mean something.
    EXPECT_GT(once.shareNear(0, 0, kW, 20, {102, 178, 255, 255}, 10), 0.5f); // the sky colour
    const Rgba floor = once.at(kW / 2, kH - 5);
    EXPECT_TRUE(floor.g > floor.r + 20 && floor.g > floor.b + 20) << "the lit floor";
}

} // namespace candy::test
