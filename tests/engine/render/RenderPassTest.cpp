// The frame as a list of passes: a pass added at a stage runs there, between the built-in ones,
// sees the view only where there is one, and draws into the frame.

#include "engine/camera/Camera.hpp"
#include "engine/gl/Renderer.hpp"
#include "engine/gl/UiPass.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectLayout.hpp"
#include "tests/engine/render/RenderTestSupport.hpp"

#include <memory>
#include <string>
#include <vector>

namespace candy::test {

namespace {

// Notes when it runs and whether it had a view; optionally lays a red square over the screen's
// top-left corner.
class Probe : public gl::RenderPass {
  public:
    Probe(std::vector<std::string>& journal, std::string name, bool paints = false)
        : journal_(journal), name_(std::move(name)), paints_(paints) {}
    void prepare(gl::FrameContext& f) override {
        if (!paints_) return;
        square_.graphic = &image_;
        square_.color = {1, 0, 0, 1};
        square_.corners = {Vector3{0, 0, 0}, Vector3{40, 0, 0}, Vector3{40, 40, 0}, Vector3{0, 40, 0}};
        (void)f;
    }
    void render(gl::FrameContext& f) override {
        journal_.push_back(name_ + (f.hasView ? " in view" : ""));
        if (paints_)
            f.ui.drawScreen(std::span<const UiDrawItem>(&square_, 1), f.width, f.height, {0, 0, 0, 0},
                            f.textures);
    }

  private:
    std::vector<std::string>& journal_;
    std::string name_;
    bool paints_;
    Image image_;
    UiDrawItem square_;
};

TEST(RenderPasses, AddedPassesRunAtTheirStagesAndDrawIntoTheFrame) {
    Display display;
    CANDY_OPEN_OFFSCREEN_DISPLAY(display, 160, 90);
    TestWorld w;
    std::vector<std::string> journal;
    gl::Renderer& r = *display.renderer();
    // Added out of stage order on purpose: the stage decides.
    r.addPass(gl::RenderStage::Overlays, std::make_unique<Probe>(journal, "overlay", true));
    r.addPass(gl::RenderStage::Outline, std::make_unique<Probe>(journal, "outline"));
    r.addPass(gl::RenderStage::Shadow, std::make_unique<Probe>(journal, "shadow"));
    r.addPass(gl::RenderStage::Outline, std::make_unique<Probe>(journal, "outline 2"));

    // A full-screen blue user interface over no camera: no view.
    Node* canvas = w.node("Canvas");
    canvas->addComponent<Canvas>()->referenceResolution = {160, 90};
    Node* img = w.node("Image", canvas);
    auto* layout = img->addComponent<RectLayout>();
    layout->anchorMin = {0, 0};
    layout->anchorMax = {1, 1};
    layout->sizeDelta = {0, 0};
    img->addComponent<Image>()->color = {0, 0, 1, 1};
    Picture p = renderFrame(display, w);
    EXPECT_EQ(journal, (std::vector<std::string>{"overlay"}));
    EXPECT_GT(p.shareNear(0, 0, 40, 40, {255, 0, 0, 255}), 0.95f);    // the overlay on top
    EXPECT_GT(p.shareNear(60, 50, 160, 90, {0, 0, 255, 255}), 0.95f); // the interface under it

    journal.clear();
    img->setActive(false);
    Node* cam = w.node("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<Camera>()->backgroundColor = {0, 1, 0, 1};
    p = renderFrame(display, w);
    EXPECT_EQ(journal, (std::vector<std::string>{"shadow in view", "outline in view", "outline 2 in view",
                                                 "overlay in view"}));
    EXPECT_GT(p.shareNear(60, 50, 160, 90, {0, 255, 0, 255}), 0.95f);
}

} // namespace

} // namespace candy::test
