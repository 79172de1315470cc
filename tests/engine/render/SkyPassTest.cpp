// The sky's panoramas: baked when a look is first drawn, or beforehand for a scene being loaded,
// and kept while they may be shown again.

#include "engine/gl/SkyPass.hpp"
#include "engine/gl/DriverAllocations.hpp"
#include "engine/gl/TextureCache.hpp"
#include "engine/render/Material.hpp"
#include "tests/engine/render/RenderTestSupport.hpp"

namespace candy::test {

namespace {

class SkyPassTest : public ::testing::Test {
  protected:
    void SetUp() override {
        CANDY_OPEN_OFFSCREEN_DISPLAY(display, 64, 64);
        textures.init();
        std::string error;
        ASSERT_TRUE(sky.init(error)) << error;
    }
    struct Look : Material {
        explicit Look(Color top) {
            shader = ShaderKind::Sky;
            color = top;
        }
    };
    gl::DriverAllocations driver;
    Display display;
    gl::TextureCache textures; // after the display: their GL objects go before the context
    gl::SkyPass sky;
    gl::FrameView view;
};

} // namespace

TEST_F(SkyPassTest, ASkyBakedWhileItsSceneLoadsIsNotBakedAgainWhenFirstShown) {
    const Look day({0.2f, 0.5f, 1, 1}), dusk({0.5f, 0.2f, 0.4f, 1}), night({0, 0, 0.2f, 1});
    sky.draw(day, view, textures);
    sky.draw(day, view, textures);
    EXPECT_EQ(sky.bakes(), 1);
    sky.prebake(dusk, textures); // the next scene's, while the day is still shown
    EXPECT_EQ(sky.bakes(), 2);
    sky.draw(day, view, textures);
    sky.draw(dusk, view, textures);
    sky.draw(day, view, textures); // both kept
    EXPECT_EQ(sky.bakes(), 2);
    // A third look takes the place of the one shown longest ago (dusk), never the one shown now.
    sky.prebake(night, textures);
    sky.draw(day, view, textures);
    EXPECT_EQ(sky.bakes(), 3);
    sky.draw(night, view, textures);
    EXPECT_EQ(sky.bakes(), 3);
    sky.draw(dusk, view, textures);
    EXPECT_EQ(sky.bakes(), 4);
    // A look with the same colours is the same panorama, whichever material it comes from.
    const Look dayAgain({0.2f, 0.5f, 1, 1});
    sky.draw(dayAgain, view, textures);
    EXPECT_EQ(sky.bakes(), 5) << "day was the oldest when dusk came back";
    sky.draw(day, view, textures);
    EXPECT_EQ(sky.bakes(), 5);
}

} // namespace candy::test
