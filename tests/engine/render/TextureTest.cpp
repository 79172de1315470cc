/*
 * Checks pixel storage, clipping, picture files and sprite assets without opening a display.
 * Direct writes are followed by apply, and the version and changed area are then compared with a
 * version taken just after create. Picture files are first saved to the scratch folder, then read
 * back by a texture or through a scene's assets. Rows count up from y = 0 at the bottom.
 */
#include "engine/platform/ScratchDir.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/AssetStore.hpp"
#include "engine/scene/SceneBuilder.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <cstdint>

using namespace candy;
using candy::test::TestWorld;

namespace {

// A 1x2 PNG: the top pixel red, the bottom one blue.
const std::uint8_t kRedOverBlue[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x99,
    0x81, 0xb6, 0x27, 0x00, 0x00, 0x00, 0x11, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
    0xcf, 0xc0, 0x00, 0x44, 0x0c, 0xff, 0xff, 0x03, 0x00, 0x11, 0xf8, 0x03, 0xfd, 0x75, 0x02,
    0x2e, 0x48, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

const Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kMagenta{1, 0, 1, 1};

// Stops at the first step that fails. `error` is overwritten by each call, so one string can serve
// several scenes in a row. The name assets.json given here starts the error messages and the keys
// used with the store.
bool buildScene(World& w, const std::string& text, const std::string& assetRoot, std::string& error) {
    SceneBuilder b(w, "assets.json", assetRoot);
    bool ok = b.prepare(Json::parse(text)) && b.buildAll() && !b.failed();
    error = b.error();
    return ok;
}

} // namespace

TEST(Texture, PixelsReadWriteAndBilinear) {
    Texture t;
    t.create(2, 2, Color::black());
    const auto v0 = t.version();
    t.setPixel(1, 0, Color::white());
    t.setPixel(5, 5, Color::white()); // outside: ignored
    t.apply();
    EXPECT_GT(t.version(), v0);
    EXPECT_EQ(t.getPixel(1, 0), Color::white());
    EXPECT_EQ(t.getPixel(0, 1), Color::black());
    EXPECT_EQ(t.getPixel(9, -3), Color::white()) << "reads outside take the nearest edge pixel";
    // Pixel centres lie at (i + 0.5) / 2 and only (1, 0) is white. So (0.75, 0.25) hits its centre
    // and gives 1, (0.5, 0.25) lies halfway to a black neighbour and gives 0.5, and (0.5, 0.5) is
    // the mean of all four, 0.25. Corners clamp instead of wrapping round.
    struct Case {
        float u, v, r;
    } cases[] = {{0.5f, 0.5f, 0.25f}, {1, 0, 1}, {0, 1, 0}, {0.75f, 0.25f, 1}, {0.5f, 0.25f, 0.5f}};
    for (auto& c : cases)
        EXPECT_NEAR(t.getPixelBilinear(c.u, c.v).r, c.r, 1e-5f) << c.u << ", " << c.v;
}

TEST(Texture, FilledRectanglesAreClippedToTheTexture) {
    Texture t;
    t.create(4, 3, Color::black());
    const auto v0 = t.version();
    t.fillRect(-2, 1, 4, 5, Color::white()); // columns 0-1 of rows 1-2
    t.fillRect(3, 0, 0, 3, Color::white());  // empty
    t.fillRect(9, 0, 2, 2, Color::white());  // outside
    t.apply();
    // Only what was filled is sent to the renderer again.
    EXPECT_EQ(t.changedSince(v0), (Texture::PixelRect{0, 1, 2, 2}));
    std::string rows;
    // Goes from the top row down, so the string reads like the picture; the comma adds a slash
    // after each finished row.
    for (int y = 2; y >= 0; --y, rows += '/')
        for (int x = 0; x < 4; ++x)
            rows += t.getPixel(x, y) == Color::white() ? '#' : '.';
    EXPECT_EQ(rows, "##../##../..../");
}

TEST(Texture, PicturesKeepTheirBottomRowAtYZero) {
    Texture t;
    std::string error;
    ASSERT_TRUE(t.loadEncoded(kRedOverBlue, sizeof kRedOverBlue, error)) << error;
    EXPECT_EQ(t.width(), 1);
    EXPECT_EQ(t.height(), 2);
    // PNG stores the top row first, so loading must turn the rows over for blue to land at y = 0.
    EXPECT_EQ(t.getPixel(0, 0), kBlue);
    EXPECT_EQ(t.getPixel(0, 1), kRed);
    EXPECT_EQ(t.getPixelBilinear(0.5f, 1).r, 1) << "v = 1 is the top of the picture";

    // Saved and read back, the picture is the same.
    const std::string path = (candy::test::scratchDir() / "roundtrip.png").string();
    // These channels are 51, 102, 153 and 204 out of 255, so eight bits hold them and the
    // comparison below can be exact.
    t.setPixel(0, 0, Color(0.2f, 0.4f, 0.6f, 0.8f));
    ASSERT_TRUE(t.savePng(path, error)) << error;
    Texture back;
    ASSERT_TRUE(back.loadFile(path, error)) << error;
    EXPECT_EQ(back.pixels(), t.pixels());

    // `back` still holds the round-trip picture. It was 1 pixel wide already, so it is the magenta
    // that proves the failed load replaced it.
    EXPECT_FALSE(back.loadEncoded("not a picture", 13, error));
    EXPECT_EQ(back.width(), 1);
    EXPECT_EQ(back.getPixel(0, 0), kMagenta);
}

TEST(Texture, SceneAssetsLoadTheirFilesAndAMissingOneRefusesTheScene) {
    const std::string root = candy::test::scratchDir().string();
    {
        Texture pic;
        pic.create(64, 32, kRed);
        std::string error;
        ASSERT_TRUE(pic.savePng(root + "/play.png", error)) << error;
    }
    TestWorld w;
    std::string error;
    ASSERT_TRUE(buildScene(w.world(), R"({"assets": [
        {"id": "play", "class": "Sprite", "fields": {"file": "play.png"}},
        {"id": "atlas", "class": "Texture", "fields": {"file": "play.png"}},
        {"id": "corner", "class": "Sprite", "fields": {"texture": "#atlas", "rect": {"x": 0, "y": 16, "width": 16, "height": 16}}}]})",
                           root, error))
        << error;
    auto& store = w->service<AssetStore>();
    auto* play = dynamic_cast<Sprite*>(store.find("assets.json#play"));
    auto* corner = dynamic_cast<Sprite*>(store.find("assets.json#corner"));
    ASSERT_TRUE(play && corner);
    EXPECT_EQ(play->nativeSize(), Vector2(64, 32));
    EXPECT_EQ(play->resolvedTexture()->getPixel(10, 10), kRed);
    EXPECT_EQ(corner->nativeSize(), Vector2(16, 16));
    // Pixels over the 64 x 32 sheet: y is 16/32 = 0.5, the width 16/64 = 0.25 and the height 16/32
    // = 0.5.
    EXPECT_EQ(corner->uvRect(), Rect(0, 0.5f, 0.25f, 0.5f));

    // A picture file that is not there refuses the scene, naming the asset and the file.
    for (const char* cls : {"Texture", "Sprite"}) {
        std::string scene = std::string(R"({"assets": [{"id": "gone", "class": ")") + cls +
                            R"(", "fields": {"file": "sprites/gone.png"}}]})";
        EXPECT_FALSE(buildScene(w.world(), scene, root, error)) << cls;
        EXPECT_NE(error.find("assets.json: assets[0].fields: cannot read the picture " + root +
                             "/sprites/gone.png"),
                  std::string::npos)
            << error;
    }
}
