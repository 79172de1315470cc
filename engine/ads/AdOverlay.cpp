/*
 * Draws the simulated ads as flat quads and texts on top of the frame. Each frame prepare calls
 * build, which asks the ad client what is visible and where, composes it from rect and label, and
 * appends the items to the frame's shared list; render then draws just that range. The items point
 * at graphics pooled in two deques, which the next build reuses, so a frame's items must be drawn
 * before build runs again. Later items cover earlier ones, so the order of calls is the layering.
 */
#include "engine/ads/AdOverlay.hpp"

#include "engine/ads/AdClient.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/World.hpp"
#include "engine/gl/Display.hpp"
#include "engine/gl/Renderer.hpp"

#include <algorithm>
#include <cmath>

namespace candy::gl {

namespace {

const Color kInk{0.25f, 0.17f, 0.42f, 1};     // deep purple for texts and borders
const Color kBadge{1.0f, 0.6f, 0.1f, 1};      // the orange "Ad" badge
const Color kPaper{1.0f, 0.98f, 0.92f, 1};    // warm white panels
const Color kCover{0.16f, 0.1f, 0.3f, 0.96f}; // behind a full-screen ad

// Rounds to a whole font size, never below 8: 7.2 becomes 8, 14.4 becomes 14.
int px(float v) {
    return std::max(8, static_cast<int>(std::lround(v)));
}

// A negative `by` grows the rectangle instead, which gives the close button its rim. The size
// stops at zero, though the corner still moves.
AdRect inset(const AdRect& r, float by) {
    return {r.x + by, r.y + by, std::max(0.0f, r.width - 2 * by), std::max(0.0f, r.height - 2 * by)};
}

} // namespace

void AdOverlay::load(Picture& p, const std::string& file) {
    std::string error;
    // The error text is dropped: a missing picture only leaves ok false, and the drawing code
    // tests ok before it uses the sprite.
    p.ok = p.texture.loadFile(assetRoot_ + "/sprites/" + file, error);
    p.sprite = Sprite::of(&p.texture);
}

void AdOverlay::prepare(FrameContext& frame) {
    const std::vector<UiDrawItem>& items = build(frame.world);
    // Other items may already be in the list, so the range is kept as indices: with 10 there and 5
    // added, first_ is 10 and end_ is 15.
    first_ = frame.screenItems.size();
    frame.screenItems.insert(frame.screenItems.end(), items.begin(), items.end());
    end_ = frame.screenItems.size();
}

void AdOverlay::init(const std::string& assetRoot) {
    assetRoot_ = assetRoot;
}

void AdOverlay::loadPictures() {
    // Read when the first ad shows rather than at start-up: most runs show none for a while.
    if (picturesLoaded_) return;
    // Set before the files are read, so a missing picture is not tried again every frame.
    picturesLoaded_ = true;
    load(round_, "round.png");
    load(shop_, "shop.png");
    load(panel_, "panel.png");
}

void AdOverlay::rect(const AdRect& r, Color color, const Sprite* sprite) {
    // The pool grows only when all its entries are in use. A deque keeps its elements in place
    // when it grows at the end, so the pointers already stored in items_ stay valid; a vector
    // could move them.
    if (imagesUsed_ == images_.size()) images_.emplace_back();
    Image& img = images_[imagesUsed_++];
    img.color = color;
    // Assigned even when null, or a reused image would keep the picture of an earlier frame.
    img.sprite = const_cast<Sprite*>(sprite);
    UiDrawItem item;
    item.graphic = &img;
    item.color = color;
    // Clockwise from the top-left, y down: a 100 by 50 rectangle at (10, 20) gives (10, 20), (110,
    // 20), (110, 70), (10, 70).
    item.corners = {Vector3{r.x, r.y, 0}, Vector3{r.x + r.width, r.y, 0},
                    Vector3{r.x + r.width, r.y + r.height, 0}, Vector3{r.x, r.y + r.height, 0}};
    items_.push_back(item);
}

void AdOverlay::label(const AdRect& r, const std::string& text, int pixels, Color color, TextAnchor align) {
    if (textsUsed_ == texts_.size()) texts_.emplace_back();
    Text& t = texts_[textsUsed_++];
    // The entry may be a reused one, so each property that differs between labels is set again.
    t.text = text;
    t.fontSize = pixels;
    t.bold = true;
    t.alignment = align;
    t.color = color;
    UiDrawItem item;
    item.graphic = &t;
    item.color = color;
    item.corners = {Vector3{r.x, r.y, 0}, Vector3{r.x + r.width, r.y, 0},
                    Vector3{r.x + r.width, r.y + r.height, 0}, Vector3{r.x, r.y + r.height, 0}};
    items_.push_back(item);
}

void AdOverlay::banner(const AdRect& r) {
    const float border = std::max(2.0f, r.height * 0.06f);
    rect(r, kInk);
    // The paper laid over the ink leaves a frame one border wide. For a strip 100 high the border
    // is 6 and the badge 90 by 60, starting 12 from the left; the text then ends 12 short of the
    // right edge.
    rect(inset(r, border), kPaper);
    const AdRect badge{r.x + border * 2, r.y + r.height * 0.2f, r.height * 0.9f, r.height * 0.6f};
    rect(badge, kBadge);
    label(badge, "Ad", px(r.height * 0.36f), Color::white());
    const AdRect text{badge.x + badge.width, r.y, r.width - badge.width - border * 4, r.height};
    label(text, "Test ad - banner", px(r.height * 0.4f), kInk);
}

void AdOverlay::native(const AdRect& r) {
    const float border = std::max(3.0f, std::min(r.width, r.height) * 0.02f);
    rect(r, kInk);
    rect(inset(r, border), kPaper);
    const float strip = r.height * 0.16f;
    const AdRect badge{r.x + border * 2, r.y + border * 2, strip * 1.5f, strip};
    rect(badge, kBadge);
    label(badge, "Ad", px(strip * 0.6f), Color::white());
    const AdRect title{badge.x + badge.width + border * 2, badge.y, r.width - badge.width - border * 6,
                       strip};
    label(title, "Test ad", px(std::min(strip * 0.6f, title.width * 0.16f)), kInk, TextAnchor::MiddleLeft);
    // The square picture takes what the texts leave. In a 300 by 250 panel the strip is 40, so the
    // side is min(150, 250 - 104) = 146. At 8 pixels or less it is left out.
    const float side = std::min(r.width * 0.5f, r.height - strip * 2.6f);
    if (side > 8) {
        const AdRect pic{r.x + (r.width - side) * 0.5f, badge.y + strip + border * 2, side, side};
        // White leaves the picture's own colours unchanged; without the picture a plain
        // badge-coloured square stands in.
        rect(pic, shop_.ok ? Color::white() : kBadge, shop_.ok ? shop_.sprite.get() : nullptr);
    }
    const AdRect foot{r.x, r.y + r.height - strip * 1.2f, r.width, strip};
    label(foot, "Native ad - sample advertiser", px(std::min(strip * 0.4f, r.width * 0.05f)), kInk);
}

void AdOverlay::fullscreen(World& world, bool rewarded) {
    const Vector2 screen = world.input().screenSize();
    rect({0, 0, screen.x, screen.y}, kCover);
    const float h = screen.y;
    const AdRect card{screen.x * 0.18f, h * 0.16f, screen.x * 0.64f, h * 0.68f};
    rect(card, kPaper, panel_.ok ? panel_.sprite.get() : nullptr);
    label({card.x, card.y + card.height * 0.08f, card.width, card.height * 0.3f}, "Test ad", px(h * 0.14f),
          kInk);
    label({card.x, card.y + card.height * 0.42f, card.width, card.height * 0.16f},
          rewarded ? "Rewarded video" : "Interstitial", px(h * 0.07f), kBadge);
    label({card.x + card.width * 0.05f, card.y + card.height * 0.62f, card.width * 0.9f, card.height * 0.3f},
          rewarded ? "Watch to the end for a reward" : "Back to the game in a moment", px(h * 0.045f), kInk);
    // Not tested for null, because build calls this only after it has found the client.
    const AdClient* client = world.findService<AdClient>();
    // The countdown: a bar along the bottom that empties, and the seconds left beside the button.
    const double left = client->fullscreenSecondsLeft();
    // The full length must match the kind of run, or the bar would not start full. With 2 of 5
    // seconds left the share is 0.4; a total of zero gives an empty bar instead of a division by
    // zero.
    const double total =
        world.headless() ? client->config().fullscreenCloseSeconds : client->config().windowCloseSeconds;
    const float share = total > 0 ? static_cast<float>(std::clamp(left / total, 0.0, 1.0)) : 0.0f;
    const AdRect track{screen.x * 0.1f, h * 0.9f, screen.x * 0.8f, h * 0.035f};
    rect(track, {1, 1, 1, 0.25f});
    rect({track.x, track.y, track.width * share, track.height}, kBadge);
    // The close button: a big white disc with a dark cross, in the top-left corner, nothing like
    // the game's red buttons at the right.
    const AdRect close = client->closeButtonRect();
    // The negative inset makes this disc larger than the white one above it: a button 100 wide
    // gets a dark rim of 6.
    rect(inset(close, -close.width * 0.06f), kInk, round_.ok ? round_.sprite.get() : nullptr);
    rect(close, Color::white(), round_.ok ? round_.sprite.get() : nullptr);
    label(inset(close, close.width * 0.1f), "X", px(close.height * 0.6f), kInk);
    const AdRect count{close.x + close.width * 1.2f, close.y, close.width, close.height};
    // Rounds up, so 2.3 seconds shows 3. The tiny subtraction keeps a value a hair above 3 from
    // showing 4.
    label(count, std::to_string(static_cast<int>(std::ceil(left - 1e-6))), px(close.height * 0.5f),
          Color::white(), TextAnchor::MiddleLeft);
}

const std::vector<UiDrawItem>& AdOverlay::build(World& world) {
    items_.clear();
    // Only the counters go back to zero; the graphics stay in the deques for reuse.
    imagesUsed_ = textsUsed_ = 0;
    AdClient* client = world.findService<AdClient>();
    if (!client) return items_;
    for (const auto& view : client->views()) {
        if (!view || !view->visible()) continue;
        const AdRect r = client->viewRect(*view);
        // Tested before loadPictures, so a sliver too small to draw does not cause the files to be
        // read.
        if (r.width < 4 || r.height < 4) continue;
        loadPictures();
        if (view->format() == AdFormat::Banner)
            banner(r);
        else
            native(r);
    }
    // Comes after the views so that its cover hides them.
    if (const AdObject* ad = client->fullscreenAd()) {
        loadPictures();
        fullscreen(world, ad->format() == AdFormat::Rewarded);
    }
    return items_;
}

} // namespace candy::gl

namespace candy {

bool addAdOverlay(Display& display, const std::string& assetRoot) {
    gl::Renderer* renderer = display.renderer();
    if (!renderer) return false;
    auto overlay = std::make_unique<gl::AdOverlay>();
    overlay->init(assetRoot);
    // The pass belongs to the renderer from here on, so init has to come first. Each call adds
    // another pass.
    renderer->addPass(gl::RenderStage::Overlays, std::move(overlay));
    return true;
}

} // namespace candy
