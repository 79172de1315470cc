/*
 * Builds UI images in a test world and checks their fill, native size, generated mesh and place in
 * the draw list. The mesh tests go the way a frame's drawing would: collectUiDrawList turns the
 * canvases into draw items, and buildMesh turns an item into vertices and indices. Screen
 * positions are in pixels with y down, while texture coordinates have v up, so the top of a sprite
 * has the larger v.
 */
#include "engine/scene/AssetStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/UiDraw.hpp"
#include "support/UiBuild.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace candy;
using namespace candy::test;

namespace {

// The store owns both the texture and the sprite, so the returned pointer is good only while the
// world lives. An empty rect stands for the whole texture.
Sprite* makeSprite(TestWorld& w, int texW, int texH, Rect rect = {}) {
    auto& store = w->service<AssetStore>();
    auto* tex = store.add("tex", std::make_unique<Texture>());
    tex->create(texW, texH, Color::white());
    auto* sprite = store.add("sprite", std::make_unique<Sprite>());
    sprite->texture = tex;
    sprite->rect = rect;
    return sprite;
}

// Area covered by a mesh's triangles, in screen pixels.
float meshArea(const UiMesh& m) {
    // Half the cross product of two edges is a triangle's area, and the absolute value makes
    // winding irrelevant. Overlapping triangles would count twice, so a mesh that draws a part
    // double shows up as too large an area.
    float area = 0;
    // Adding to i rather than subtracting from the size keeps an empty index list from wrapping
    // round to a huge unsigned bound.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vector3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                      c = m.vertices[m.indices[i + 2]].position;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

} // namespace

TEST(Image, FillAmountIsClamped) {
    TestWorld w;
    auto* image = makeBox(w, makeCanvas(w, "Canvas"), "Bar", {0, 0, 100, 10})->getComponent<Image>();
    for (auto [given, kept] :
         {std::pair{-0.5f, 0.0f}, {0.3f, 0.3f}, {1.0f, 1.0f}, {0.9f + 0.1f + 1e-6f, 1.0f}, {7.0f, 1.0f}}) {
        // The value just above 1 is off by about eight float steps, more than EXPECT_FLOAT_EQ
        // tolerates, so it matches only if it was really clamped.
        image->setFillAmount(given);
        EXPECT_FLOAT_EQ(image->fillAmount(), kept) << given;
    }
}

TEST(Image, SetNativeSizeTakesTheSpritesPixelSize) {
    TestWorld w;
    auto* image = makeBox(w, makeCanvas(w, "Canvas"), "Level3", {0, 0, 300, 300})->getComponent<Image>();
    // The sprite's own 96x64 part must decide the size, not the 256x128 texture around it.
    image->sprite = makeSprite(w, 256, 128, {16, 32, 96, 64});
    image->setNativeSize();
    EXPECT_EQ(image->getComponent<RectLayout>()->sizeDelta, Vector2(96, 64));
    image->sprite = makeSprite(w, 40, 20); // whole texture
    image->setNativeSize();
    EXPECT_EQ(image->getComponent<RectLayout>()->sizeDelta, Vector2(40, 20));
    image->sprite = nullptr;
    image->setNativeSize(); // nothing to size by: unchanged
    EXPECT_EQ(image->getComponent<RectLayout>()->sizeDelta, Vector2(40, 20));
}

// Each case checks the area and also one point on either side of the fill's edge, since a fill
// from the wrong end has the right area too. A quarter of the 200 pixel width ends at x = 50 and
// covers 50 x 100 = 5000 pixels: from the left it holds (10, 50) but not (60, 50). Vertical origin
// 0 is the bottom edge, which lies at the large y.
TEST(Image, FilledMeshesCoverTheFilledShare) {
    struct Case {
        FillMethod method;
        int origin;
        float amount, area; // of a 200x100 rect
        Vector2 inside, outside;
    } cases[] = {
        {FillMethod::Horizontal, 0, 0.25f, 5000, {10, 50}, {60, 50}},
        {FillMethod::Horizontal, 1, 0.25f, 5000, {190, 50}, {140, 50}},
        {FillMethod::Vertical, 0, 0.5f, 10000, {100, 90}, {100, 10}},
        {FillMethod::Vertical, 1, 0.5f, 10000, {100, 10}, {100, 90}},
        {FillMethod::Radial360, 0, 0.5f, 10000, {10, 50}, {190, 50}}, // from the bottom, clockwise: the left
                                                                      // half
        {FillMethod::Radial360, 2, 0.25f, 5000, {150, 10}, {50, 10}}, // from the top: the top-right quarter
        {FillMethod::Radial360, 0, 0.0f, 0, {-1, -1}, {100, 50}},
    };
    for (auto& c : cases) {
        TestWorld w;
        auto* image = makeBox(w, makeCanvas(w, "Canvas"), "Bar", {0, 0, 200, 100})->getComponent<Image>();
        image->type = ImageType::Filled;
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->setFillAmount(c.amount);
        std::vector<UiDrawItem> items;
        collectUiDrawList(w.world(), CanvasRenderMode::ScreenSpace, items);
        ASSERT_EQ(items.size(), 1u);
        UiMesh mesh;
        image->buildMesh(items[0], mesh);
        EXPECT_NEAR(meshArea(mesh), c.area, 1) << int(c.method) << "/" << c.origin;
        auto covers = [&](Vector2 p) {
            for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
                Vector3 a = mesh.vertices[mesh.indices[i]].position,
                        b = mesh.vertices[mesh.indices[i + 1]].position,
                        d = mesh.vertices[mesh.indices[i + 2]].position;
                // Tells by its sign on which side of the edge from u to v the point lies; zero
                // means on the line.
                auto side = [&](Vector3 u, Vector3 v) {
                    return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x);
                };
                float s1 = side(a, b), s2 = side(b, d), s3 = side(d, a);
                // Three equal signs put the point inside for either winding, and points on an edge
                // count as covered. A triangle with all corners in one place gives three zeros and
                // would cover every point, so the empty fill must not leave such triangles behind.
                if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) return true;
            }
            return false;
        };
        // With nothing filled there is no inside point, and the case's (-1, -1) is only a filler.
        if (c.amount > 0) {
            EXPECT_TRUE(covers(c.inside)) << int(c.method) << "/" << c.origin;
        }
        EXPECT_FALSE(covers(c.outside)) << int(c.method) << "/" << c.origin;
    }
}

TEST(Image, HorizontalFillShowsTheMatchingPartOfTheSprite) {
    TestWorld w;
    auto* image = makeBox(w, makeCanvas(w, "Canvas"), "Bar", {0, 0, 200, 100})->getComponent<Image>();
    // Sprite rects count y from the bottom of the texture, so y 50 to 100 is v 0.5 to 1.
    image->sprite = makeSprite(w, 100, 100, {0, 50, 100, 50}); // the upper half of the texture
    image->type = ImageType::Filled;
    image->setFillAmount(0.5f);
    std::vector<UiDrawItem> items;
    collectUiDrawList(w.world(), CanvasRenderMode::ScreenSpace, items);
    UiMesh mesh;
    image->buildMesh(items[0], mesh);
    ASSERT_EQ(mesh.vertices.size(), 4u);
    EXPECT_EQ(mesh.texture, image->sprite->resolvedTexture());
    // Top-left corner of the screen quad shows the top-left of the sprite (v up).
    EXPECT_EQ(mesh.vertices[0].position, Vector3(0, 0, 0));
    EXPECT_EQ(mesh.vertices[0].uv, Vector2(0, 1));
    EXPECT_EQ(mesh.vertices[2].position, Vector3(100, 100, 0));
    // Vertex 2 is the corner diagonally opposite vertex 0. Half the fill stops at u = 0.5 and the
    // sprite's lower edge is v = 0.5, so the picture is cut off rather than squeezed into the
    // smaller quad.
    EXPECT_EQ(mesh.vertices[2].uv, Vector2(0.5f, 0.5f));
}

TEST(Image, DrawListOrderAlphaAndTint) {
    TestWorld w;
    Node* front = makeCanvas(w, "Front", 3);
    // Made second but with the lower sorting order, so the list must follow the order value and
    // not creation.
    Node* back = makeCanvas(w, "Back", 0);
    Node* panel = makeBox(w, front, "Panel", {0, 0, 500, 500});
    panel->addComponent<CanvasGroup>()->alpha = 0.5f;
    Node* icon = makeBox(w, panel, "Icon", {0, 0, 50, 50});
    icon->addComponent<CanvasGroup>()->alpha = 0.5f;
    auto* locked = makeBox(w, back, "Locked", {0, 0, 50, 50})->addComponent<Button>();
    locked->interactable = false;
    // An alpha of 0 drops the graphic from the list altogether instead of listing it as
    // transparent.
    makeBox(w, back, "Hidden", {0, 0, 50, 50})->addComponent<CanvasGroup>()->alpha = 0;

    std::vector<UiDrawItem> items;
    collectUiDrawList(w.world(), CanvasRenderMode::ScreenSpace, items);
    std::vector<std::string> order;
    for (auto& i : items)
        order.push_back(i.graphic->node().name());
    EXPECT_EQ(order, (std::vector<std::string>{"Locked", "Panel", "Icon"}));
    EXPECT_FLOAT_EQ(items[0].color.a, locked->disabledColor.a);
    EXPECT_FLOAT_EQ(items[1].color.a, 0.5f);
    // Group alphas multiply down the tree: 0.5 from the panel times 0.5 from the icon.
    EXPECT_FLOAT_EQ(items[2].color.a, 0.25f);
    EXPECT_FLOAT_EQ(CanvasGroup::effectiveAlpha(*icon), 0.25f);
    EXPECT_EQ(items[2].corners[2], Vector3(50, 50, 0));
}
