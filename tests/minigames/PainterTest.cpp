#include "minigames/painter.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/core/Input.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/ui/Image.hpp"
#include "minigames/BlueSums.hpp"
#include "support/SceneFixture.hpp"
#include "support/UiBuild.hpp"

#include <gtest/gtest.h>
#include <random>

using namespace candy;
using candy::test::TestWorld;

namespace {

// Two boxes that share one material and texture in the level data, the first in front of the
// camera, the second out of its sight; each gets a copy of its own. The painter's animation
// plays each object's state for one second.
std::string paintScene(const std::string& color = "[1, 0, 0, 1]", const std::string& brush = "") {
    return R"({
  "assets": [
    {"id": "tex", "class": "Texture"},
    {"id": "mat", "class": "Material", "fields": {"mainTexture": "#tex"}},
    {"id": "ctl", "class": "AnimatorController", "fields": {
      "parameters": [{"name": "next", "type": "Trigger"}],
      "layers": [{"name": "Base", "entry": "Box1", "states": [{"name": "Box1"}, {"name": "Box2"}, {"name": "Done"}],
        "transitions": [
          {"from": "Box1", "to": "Box2", "duration": 0.2, "conditions": [{"parameter": "next", "mode": "If"}]},
          {"from": "Box2", "to": "Done", "duration": 0.2, "conditions": [{"parameter": "next", "mode": "If"}]}]}]}}],
  "nodes": [
    {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -2]},
     "components": [{"class": "Camera"}]},
    {"name": "PaintBox1", "components": [{"class": "MeshRenderer", "fields": {"primitive": "box", "material": "#mat"}},
       {"class": "MeshCollider"}, {"class": "dublicateMaterial"}]},
    {"name": "PaintBox2", "transform": {"position": [4, 0, 0]},
     "components": [{"class": "MeshRenderer", "fields": {"primitive": "box", "material": "#mat"}},
       {"class": "MeshCollider"}, {"class": "dublicateMaterial"}]},
    {"name": "Bar", "id": "bar", "components": [{"class": "Image", "fields": {"type": "Filled"}}]},
    {"name": "Boxes", "components": [{"class": "Animator", "fields": {"controller": "#ctl"}},
       {"class": "painter", "fields": {"bColor": )" +
           color + R"(, "progressBar": "#bar/Image", "levelComplete": "#done")" + brush + R"(}}]},
    {"id": "done", "name": "Done", "active": false}]
})";
}

struct Painting {
    TestWorld w;
    Texture* shared = nullptr;
    explicit Painting(int size = 100) {
        candy::test::loadSceneText(w, paintScene());
        shared = renderer("PaintBox1").sharedMaterial()->texture();
        shared->create(size, size, Color::white());
        w.frames(1);
    }
    MeshRenderer& renderer(const char* box) { return *w->find(box)->getComponent<MeshRenderer>(); }
    Texture& tex(const char* box) { return *renderer(box).drawnMaterial()->texture(); }
    painter& p() { return *w->find("Boxes")->getComponent<painter>(); }
    float bar() { return w->find("Bar")->getComponent<Image>()->fillAmount(); }
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        for (auto& e : w.log().entries())
            out.push_back(e.text);
        w.log().clear();
        return out;
    }
    // Stamps the brush over whole rows from the bottom left, `rows` x `columns` stamps.
    void paintBlock(const char* box, int rows, int columns) {
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x)
                p().PaintBox(&tex(box), {10.0f * x, 10.0f * y});
    }
};

bool isPaint(Color c) {
    return c.r == 1 && c.g == 0 && c.b == 0;
}

} // namespace

TEST(Painting, OneStampOnAHundredByHundredWhiteTextureIsOneHundredthPainted) {
    Painting s;
    Texture& t = s.tex("PaintBox1");
    std::int64_t before = blueByteSum(t);
    s.p().PaintBox(&t, {20, 30});
    EXPECT_EQ(before - blueByteSum(t), 100 * 255);
    EXPECT_TRUE(isPaint(t.getPixel(20, 30)));
    EXPECT_TRUE(isPaint(t.getPixel(29, 39)));
    EXPECT_FALSE(isPaint(t.getPixel(30, 39)));
    EXPECT_FALSE(isPaint(t.getPixel(29, 40)));
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"Trying to Painting", "Painting", "Total Value : 0",
                                                   "Total P : = : 0.01", " Value p : 0.01"}));
    EXPECT_NEAR(s.bar(), 0.11f, 1e-6);
    // The same spot again paints nothing new.
    s.p().PaintBox(&t, {20, 30});
    EXPECT_EQ(before - blueByteSum(t), 100 * 255);
    EXPECT_EQ(s.lines()[3], "Total P : = : 0.01");
    // Half over it: half a stamp more.
    s.p().PaintBox(&t, {25, 30});
    EXPECT_EQ(s.lines()[3], "Total P : = : 0.015");
}

TEST(Painting, TheBrushNeverCrossesAnEdgeButReachesTheLastColumnAndRow) {
    struct Case {
        Vector2 base;
        bool tries, paints;
    };
    const Case cases[] = {
        {{-0.5f, 20}, false, false}, {{20, -0.01f}, false, false}, {{0, 0}, true, true},
        {{89.5f, 20}, true, true},   {{90, 20}, true, true},       {{90.5f, 20}, true, false},
        {{20, 90}, true, true},      {{20, 90.01f}, true, false},  {{90, 90}, true, true},
        {{95, 95}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.base.x << ", " << c.base.y);
        Painting s;
        Texture& t = s.tex("PaintBox1");
        s.p().PaintBox(&t, c.base);
        auto lines = s.lines();
        EXPECT_EQ(!lines.empty() && lines[0] == "Trying to Painting", c.tries);
        EXPECT_EQ(lines.size() > 1 && lines[1] == "Painting", c.paints);
        EXPECT_EQ(blueByteSum(t) < 100 * 100 * 255, c.paints);
        // Corners are truncated toward zero: (89.5, y) paints columns 89 to 98.
        if (c.paints) {
            EXPECT_TRUE(isPaint(t.getPixel(static_cast<int>(c.base.x), static_cast<int>(c.base.y))));
            EXPECT_TRUE(isPaint(t.getPixel(static_cast<int>(c.base.x) + 9, static_cast<int>(c.base.y) + 9)));
        }
    }
}

TEST(Painting, TheFingerPaintsUnderItselfOnThatBoxAloneAndAlongItsEdges) {
    Painting s;
    Camera* cam = Camera::main(s.w.world());
    auto press = [&](Vector3 at) {
        Vector3 p = cam->worldToScreenPoint(at);
        s.w->input().setPointer({p.x, p.y}, true);
        s.w.frames(1);
    };
    // The middle of the front face is texel (50, 50); the brush is centred on it.
    press({0, 0, -0.5f});
    Texture& t = s.tex("PaintBox1");
    EXPECT_TRUE(isPaint(t.getPixel(45, 45)));
    EXPECT_TRUE(isPaint(t.getPixel(54, 54)));
    EXPECT_FALSE(isPaint(t.getPixel(44, 50)));
    EXPECT_FALSE(isPaint(t.getPixel(55, 50)));
    // Each box has a texture of its own: the other box and the level's texture stay white.
    EXPECT_NE(&t, s.shared);
    EXPECT_NE(&t, &s.tex("PaintBox2"));
    EXPECT_EQ(blueByteSum(*s.shared), 100 * 100 * 255);
    EXPECT_EQ(blueByteSum(s.tex("PaintBox2")), 100 * 100 * 255);
    // Near the left edge (texel 3, where a centred brush would start at -2) the brush lies along
    // the edge instead.
    s.lines();
    press({-0.47f, 0, -0.5f});
    EXPECT_EQ(s.lines().at(1), "Painting");
    EXPECT_TRUE(isPaint(t.getPixel(0, 50)));
    EXPECT_TRUE(isPaint(t.getPixel(9, 50)));
    EXPECT_FALSE(isPaint(t.getPixel(10, 50)));
    // A picture of the user interface over the box takes the touch.
    Node* canvas = candy::test::makeCanvas(s.w, "Canvas");
    candy::test::makeBox(s.w, canvas, "Sticker", {540, 260, 200, 200});
    press({0, 0, -0.5f});
    EXPECT_TRUE(s.lines().empty());
    // Off the box, or with the finger lifted, nothing either.
    press({1.5f, 1.5f, -0.5f});
    s.w->input().setPointer({640, 360}, false);
    s.w.frames(2);
    EXPECT_TRUE(s.lines().empty());
}

TEST(Painting, PastEightyPercentTheNextObjectComesOnceTheAnimationIsReadyAndTheSecondEndsTheLevel) {
    Painting s;
    // 81 stamps paint 81 % while the first object's animation is still playing.
    s.paintBlock("PaintBox1", 9, 9);
    EXPECT_EQ(s.p().currWall, 1);
    EXPECT_EQ(s.bar(), 0);
    s.w.seconds(1);
    s.p().PaintBox(&s.tex("PaintBox1"), {0, 0});
    EXPECT_EQ(s.p().currWall, 2);
    EXPECT_EQ(s.bar(), 0);
    s.w.frames(1);
    EXPECT_EQ(s.w->find("Boxes")->getComponent<Animator>()->nextStateInfo(0).name, "Box2");
    // Below 80 % the bar shows the share plus a tenth.
    s.paintBlock("PaintBox2", 4, 5);
    EXPECT_NEAR(s.bar(), 0.3f, 1e-6);
    s.w.seconds(1.5);
    s.paintBlock("PaintBox2", 9, 9);
    EXPECT_EQ(s.p().currWall, 3);
    EXPECT_TRUE(s.w->find("Done")->activeSelf());
}

TEST(Painting, StrokesThatStayOnTheBoxPaintAllOfItAndFinishIt) {
    // As in the shop level: a 64 x 64 texture and a 16 texel brush. The finger sweeps row by row
    // over the front face, never closer than 2 % of the face to its edges and never off it.
    TestWorld w;
    candy::test::loadSceneText(w, paintScene("[1, 0, 0, 1]", R"(, "brushX": 16, "brushY": 16)"));
    w->find("PaintBox1")
        ->getComponent<MeshRenderer>()
        ->sharedMaterial()
        ->texture()
        ->create(64, 64, Color::white());
    w.seconds(1.5); // the first box's animation has played through
    Camera* cam = Camera::main(w.world());
    auto& input = w->input();
    for (float y = -0.48f; y <= 0.481f; y += 0.12f)
        for (float x = -0.48f; x <= 0.481f; x += 0.04f) {
            Vector3 p = cam->worldToScreenPoint({x, y, -0.5f});
            input.setPointer({p.x, p.y}, true);
            w.frames(1);
        }
    input.setPointer({640, 360}, false);
    w.frames(1);
    // The box moved on (here it stays in front of the finger, so later stamps move on again).
    EXPECT_GE(w->find("Boxes")->getComponent<painter>()->currWall, 2);
    // Every texel, the outermost rows and columns too, carries the paint.
    const Texture& t = *w->find("PaintBox1")->getComponent<MeshRenderer>()->drawnMaterial()->texture();
    EXPECT_EQ(blueByteSum(t), 0);
    for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}, {31, 63}, {63, 31}})
        EXPECT_TRUE(isPaint(t.getPixel(x, y))) << x << ", " << y;
}

TEST(Painting, TheRunningBlueSumStaysEqualToAFullReSum) {
    TestWorld w;
    Texture tex;
    tex.create(64, 48, Color::white());
    BlueSums sums;
    std::mt19937 rng(18);
    std::uniform_int_distribution<int> x(-8, 63), y(-8, 47), size(1, 16);
    std::uniform_real_distribution<float> channel(0, 1);
    for (int k = 0; k < 500; ++k) {
        Color c{channel(rng), channel(rng), channel(rng), 1};
        sums.stamp(tex, x(rng), y(rng), size(rng), size(rng), c);
        // Something else writes now and then: the next sum notices.
        if (k % 50 == 0) {
            tex.setPixel(x(rng) & 63, y(rng) & 31, {0, 0, channel(rng), 1});
            tex.apply();
        }
        ASSERT_EQ(sums.sum(tex), blueByteSum(tex)) << "after stamp " << k;
    }
}

TEST(Painting, APaintColourWithFullBlueOrANoBrushIsRefusedAtLoad) {
    TestWorld w;
    std::string e = candy::test::sceneError(w, paintScene("[1, 0, 1, 1]"));
    EXPECT_NE(e.find("test.json: nodes[4].components[1]: painter: bColor: expected a paint colour whose blue "
                     "channel is below 1"),
              std::string::npos)
        << e;
    e = candy::test::sceneError(w, paintScene("[1, 0.2, 0.5, 1]", R"(, "brushX": 0)"));
    EXPECT_NE(e.find("brushX, brushY: expected a brush at least 1 texel wide and high, got 0 x 10"),
              std::string::npos)
        << e;
    EXPECT_EQ(candy::test::sceneError(w, paintScene("[1, 0.2, 0.99, 1]")), "");
}
