#pragma once
// The simulated ad client's views as the window shows them, over everything else: banner strips
// and native panels at their places and sizes, and full-screen interstitials and rewarded videos
// that cover the game with a close button where the client listens for it. Every one is labelled
// plainly as a test ad.

#include "engine/gl/RenderPass.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiDraw.hpp"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace candy {
class Display;
class World;
struct AdRect;

// Puts the overlay over everything a display draws (once it is open), its pictures from
// `assetRoot`/sprites; false when the display has no renderer.
bool addAdOverlay(Display& display, const std::string& assetRoot);
} // namespace candy

namespace candy::gl {

// The overlay stage's pass: its items go on top of the user interface's.
class AdOverlay : public RenderPass {
  public:
    // The pictures it uses come from `assetRoot`/sprites when the first ad shows (plain colours
    // where they are missing).
    void init(const std::string& assetRoot);
    // This frame's items, in drawing order (empty when there is no ad client or nothing shows).
    const std::vector<UiDrawItem>& build(World& world);

    void prepare(FrameContext& frame) override;
    void render(FrameContext& frame) override { frame.drawScreenItems(first_, end_); }

  private:
    void rect(const AdRect& r, Color color, const Sprite* sprite = nullptr);
    void label(const AdRect& r, const std::string& text, int pixels, Color color,
               TextAnchor align = TextAnchor::MiddleCenter);
    void banner(const AdRect& r);
    void native(const AdRect& r);
    void fullscreen(World& world, bool rewarded);

    struct Picture {
        Texture texture;
        std::unique_ptr<Sprite> sprite;
        bool ok = false;
    };
    void load(Picture& p, const std::string& file);
    void loadPictures();

    std::string assetRoot_;
    Picture round_, shop_, panel_;
    bool picturesLoaded_ = false;
    // The graphics behind this frame's items (stand-alone: they belong to no node).
    std::deque<Image> images_;
    std::deque<Text> texts_;
    size_t imagesUsed_ = 0, textsUsed_ = 0;
    std::vector<UiDrawItem> items_;
    std::size_t first_ = 0, end_ = 0; // this pass's part of the frame's screen items
};

} // namespace candy::gl
