// The user interface drawn offscreen: sorting order, canvas-group alpha, textures the game
// writes, texts, and world-space canvases that turn to face the camera.

#include "engine/camera/Camera.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectLayout.hpp"
#include "engine/ui/Text.hpp"
#include "tests/engine/render/RenderTestSupport.hpp"

namespace candy::test {

namespace {

class UiDrawing : public ::testing::Test {
  protected:
    void SetUp() override {
        CANDY_OPEN_OFFSCREEN_DISPLAY(display, 320, 180);
        Node* cam = w.node("Main Camera");
        cam->setTag("MainCamera");
        cam->addComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
    }

    // A screen-space canvas with one full-screen image of `color`.
    Node* fullScreen(const char* name, int order, Color color) {
        Node* canvas = w.node(name);
        auto* c = canvas->addComponent<Canvas>();
        c->sortingOrder = order;
        c->referenceResolution = {320, 180};
        Node* img = w.node("Image", canvas);
        auto* layout = img->addComponent<RectLayout>();
        layout->anchorMin = {0, 0};
        layout->anchorMax = {1, 1};
        layout->sizeDelta = {0, 0};
        img->addComponent<Image>()->color = color;
        return canvas;
    }

    Rgba centre() {
        Picture p = renderFrame(display, w);
        return p.at(p.width / 2, p.height / 2);
    }

    Display display;
    TestWorld w;
};

} // namespace

TEST_F(UiDrawing, HigherSortingOrderDrawsOnTopAndGroupAlphaFadesACanvas) {
    fullScreen("Blue", 2, {0, 0, 1, 1});
    fullScreen("Red", 1, {1, 0, 0, 1}); // made later, but ordered below
    Rgba c = centre();
    EXPECT_EQ(c.b, 255);
    EXPECT_EQ(c.r, 0);

    auto* group = w->find("Blue")->addComponent<CanvasGroup>();
    group->alpha = 0;
    c = centre();
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.b, 0);

    group->alpha = 0.5f;
    c = centre();
    EXPECT_NEAR(c.r, 128, 3);
    EXPECT_NEAR(c.b, 128, 3);
}

// A plain full-screen cover (a fade) is drawn as a tint of everything under it: the picture must
// be the one a blended layer would give, with what lies above the cover left as it is, and a
// full-screen image that shows only part of itself is no cover.
TEST_F(UiDrawing, AFadeOverTheWholeScreenTintsWhatIsUnderItOnly) {
    fullScreen("Red", 1, {1, 0, 0, 1});
    Node* half = fullScreen("HalfBlue", 7, {0, 0, 1, 1});
    auto* fill = half->children().front()->getComponent<Image>();
    fill->type = ImageType::Filled;
    fill->setFillAmount(0.5f);
    Node* fade = fullScreen("Fade", 5, {1, 1, 1, 0.25f});
    Node* top = fullScreen("Top", 9, {0, 1, 0, 1});
    auto* badge = top->children().front()->getComponent<RectLayout>();
    badge->anchorMin = {0, 0};
    badge->anchorMax = {0, 0};
    badge->pivot = {0, 0};
    badge->sizeDelta = {40, 40};

    Picture p = renderFrame(display, w);
    const Rgba left = p.at(100, 90), right = p.at(260, 90), corner = p.at(10, 10);
    EXPECT_EQ(left.r, 0) << "the half-filled image is above the fade";
    EXPECT_EQ(left.b, 255);
    EXPECT_NEAR(right.r, 255, 3) << "red under a quarter of white";
    EXPECT_NEAR(right.g, 64, 3);
    EXPECT_NEAR(right.b, 64, 3);
    EXPECT_EQ(corner.g, 255) << "above the fade";
    EXPECT_EQ(corner.r, 0);

    // Fully opaque, the fade is all there is under the items above it.
    fade->children().front()->getComponent<Image>()->color = {1, 1, 1, 1};
    p = renderFrame(display, w);
    EXPECT_GT(p.shareNear(170, 10, 310, 170, {255, 255, 255}, 2), 0.99f);
    EXPECT_GT(p.shareNear(60, 50, 150, 170, {0, 0, 255}, 2), 0.99f);
    EXPECT_EQ(p.at(10, 10).g, 255);
    EXPECT_EQ(p.at(10, 10).r, 0);
}

TEST_F(UiDrawing, TexturesWrittenByTheGameAreUploadedAgainOnceApplied) {
    Node* canvas = w.node("Canvas");
    canvas->addComponent<Canvas>()->referenceResolution = {320, 180};
    Node* raw = w.node("Picture", canvas);
    auto* layout = raw->addComponent<RectLayout>();
    layout->anchorMin = {0, 0};
    layout->anchorMax = {1, 1};
    layout->sizeDelta = {0, 0};
    Texture tex;
    tex.create(4, 4, {1, 0, 0, 1});
    raw->addComponent<RawImage>()->texture = &tex;
    EXPECT_EQ(centre().r, 255);

    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            tex.setPixel(x, y, {0, 1, 0, 1});
    EXPECT_EQ(centre().r, 255) << "not applied yet: the old upload is still shown";
    tex.apply();
    Rgba c = centre();
    EXPECT_EQ(c.r, 0);
    EXPECT_EQ(c.g, 255);
}

TEST_F(UiDrawing, TextIsDrawnInsideItsRectByItsAlignment) {
    Node* canvas = w.node("Canvas");
    canvas->addComponent<Canvas>()->referenceResolution = {320, 180};
    Node* label = w.node("Label", canvas);
    auto* layout = label->addComponent<RectLayout>();
    layout->anchorMin = {0, 0};
    layout->anchorMax = {1, 1};
    layout->sizeDelta = {0, 0};
    auto* text = label->addComponent<Text>();
    text->text = "WW";
    text->fontSize = 32;
    text->color = Color::white();
    struct Case {
        TextAnchor anchor;
        int x0, y0, x1, y1; // the ninth of the screen the letters must be in
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 0, 107, 60},
        {TextAnchor::MiddleCenter, 107, 60, 213, 120},
        {TextAnchor::LowerRight, 213, 120, 320, 180},
    };
    for (const Case& c : cases) {
        text->alignment = c.anchor;
        Picture p = renderFrame(display, w);
        const float inside = p.shareNear(c.x0, c.y0, c.x1, c.y1, {255, 255, 255}, 30);
        const float all = p.shareNear(0, 0, 320, 180, {255, 255, 255}, 30);
        EXPECT_GT(inside, 0.03f) << static_cast<int>(c.anchor);
        EXPECT_NEAR(all * 9.0f, inside, inside * 0.5f)
            << "letters elsewhere for " << static_cast<int>(c.anchor);
    }
}

TEST_F(UiDrawing, WorldSpaceCanvasFacesTheCameraWhateverItsTurn) {
    Node* cam = w->find("Main Camera");
    cam->setPosition({0, 0, -5});
    Node* bubble = w.node("Bubble");
    bubble->addComponent<Canvas>()->renderMode = CanvasRenderMode::World;
    bubble->setLocalScale({0.01f, 0.01f, 0.01f});
    bubble->addComponent<RectLayout>()->sizeDelta = {200, 100};
    Node* img = w.node("Picture", bubble);
    auto* layout = img->addComponent<RectLayout>();
    layout->anchorMin = {0, 0};
    layout->anchorMax = {1, 1};
    layout->sizeDelta = {0, 0};
    img->addComponent<Image>()->color = {1, 1, 0, 1};
    for (float turn : {0.0f, 90.0f, 180.0f}) {
        bubble->setEulerAngles({0, turn, 0});
        Picture p = renderFrame(display, w);
        // 2 m by 1 m at 5 m: a yellow patch about a quarter of the screen's height.
        EXPECT_GT(p.shareNear(150, 80, 170, 100, {255, 255, 0}, 10), 0.95f) << turn;
        EXPECT_EQ(p.shareNear(0, 0, 40, 40, {255, 255, 0}, 10), 0.0f) << turn;
    }
}

// Confetti over a panel: a particle system marked to go over the interface shows in front of a
// screen panel, and in front of a see-through cover without its tint; an ordinary one stays
// under both.
TEST_F(UiDrawing, ParticlesMarkedOverTheInterfaceShowInFrontOfItsPanelsUntinted) {
    Node* canvas = fullScreen("Dim", 0, {0, 0, 0, 0.5f}); // a see-through cover over the screen
    Node* panel = w.node("Panel", canvas);
    auto* layout = panel->addComponent<RectLayout>();
    layout->anchorMin = {0.25f, 0.25f};
    layout->anchorMax = {0.75f, 0.75f};
    layout->sizeDelta = {0, 0};
    panel->addComponent<Image>()->color = {0, 0, 1, 1};

    Node* burst = w.node("Confetti");
    burst->setPosition({0, 0, 3});
    auto* ps = burst->addComponent<ParticleSystem>();
    ps->emissionRate = 0;
    ps->startSpeed = 0;
    ps->startSize = ps->endSize = 8;
    ps->lifetime = 100;
    ps->randomness = 0;
    ps->startColor = ps->endColor = {0, 1, 0, 1};
    ps->Emit(1);

    for (bool over : {false, true}) {
        SCOPED_TRACE(over ? "over the interface" : "in the scene");
        ps->overInterface = over;
        Picture p = renderFrame(display, w);
        const Rgba centre = p.at(p.width / 2, p.height / 2), top = p.at(p.width / 2, 8);
        if (over) {
            EXPECT_EQ(centre.g, 255);
            EXPECT_EQ(centre.b, 0);
            EXPECT_EQ(top.g, 255); // above the dim, not darkened by it
        } else {
            EXPECT_EQ(centre.b, 255);
            EXPECT_EQ(centre.g, 0);
            EXPECT_NEAR(top.g, 128, 3); // under the dim
        }
    }
}

} // namespace candy::test
