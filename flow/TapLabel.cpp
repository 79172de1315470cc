#include "flow/TapLabel.hpp"

#include "engine/camera/Camera.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Instances.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectLayout.hpp"
#include "engine/ui/Text.hpp"

#include <algorithm>

namespace candy {

namespace {
constexpr float kPop = 0.18f;  // seconds of the pop
constexpr float kFade = 0.35f; // seconds of the fade at the end
} // namespace

void TapLabel::bind(ClassBuilder<TapLabel>& c) {
    c.field("bubble", &TapLabel::bubble);
    c.field("label", &TapLabel::label);
    c.field("group", &TapLabel::group);
    c.field("seconds", &TapLabel::seconds);
    c.field("lift", &TapLabel::lift);
    c.check([](const TapLabel& t) -> std::string {
        if (!t.bubble || !t.label) return "bubble and label are required";
        // Written as a negation so that NaN is refused too.
        if (!(t.seconds > 0)) return "seconds: expected more than 0";
        return "";
    });
}

TapLabel* TapLabel::Instance(World& world) {
    return world.service<Instances>().get<TapLabel>();
}

void TapLabel::onCreate() {
    world().service<Instances>().set(this);
    if (RectLayout* b = bubble.get()) b->node().setActive(false);
}

void TapLabel::onDestroy() {
    world().service<Instances>().clear(this);
}

bool TapLabel::shown() const {
    const RectLayout* b = bubble.get();
    return b && b->node().activeSelf();
}

float TapLabel::widthFor(const std::string& text, int fontSize, float designed) {
    // The longest word in characters (UTF-8 continuation bytes are not characters), at a bold
    // glyph's usual width, with room for the bubble's rounded ends.
    size_t longest = 0, word = 0;
    for (char c : text) {
        if (c == ' ' || c == '\n') {
            word = 0;
            continue;
        }
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) longest = std::max(longest, ++word);
    }
    constexpr float kGlyph = 0.7f, kEnds = 28;
    return std::max(designed, static_cast<float>(longest) * static_cast<float>(fontSize) * kGlyph + kEnds);
}

void TapLabel::Show(const std::string& text, Node& thing, Vector2 touch) {
    RectLayout* b = bubble.get();
    Text* t = label.get();
    if (!b || !t) return;
    t->text = text;
    if (designedWidth_ <= 0) designedWidth_ = b->sizeDelta.x;
    b->sizeDelta.x = widthFor(text, t->fontSize, designedWidth_);
    thing_ = Ref<Node>(&thing);
    touch_ = offset_ = touch;
    if (Camera* cam = Camera::main(world())) {
        const Vector3 at = cam->worldToScreenPoint(thing.position());
        offset_ = touch - Vector2{at.x, at.y};
    }
    age_ = 0;
    b->node().setActive(true);
    place();
}

void TapLabel::onLateUpdate() {
    if (!shown()) return;
    // Real time: the label goes away on the pause menu too.
    age_ += world().clock().unscaledDeltaTime;
    if (age_ >= seconds) {
        bubble->node().setActive(false);
        return;
    }
    place();
}

void TapLabel::place() {
    // Not null here: Show() and shown() have both checked the bubble.
    RectLayout* b = bubble.get();
    Camera* cam = Camera::main(world());
    if (const Node* thing = thing_.get(); thing && cam) {
        const Vector3 at = cam->worldToScreenPoint(thing->position());
        if (at.z <= 0) { // gone behind the camera
            // This ends the label: shown() is now false, so it does not return when the thing
            // comes back into view.
            b->node().setActive(false);
            return;
        }
        touch_ = offset_ + Vector2{at.x, at.y};
    }
    const Vector2 touch = touch_;
    const Canvas* canvas = node().getComponentInParent<Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1;
    const Vector2 screen = world().input().screenSize() / scale;
    const Vector2 half = b->size() * 0.5f;
    // Kept whole on the screen, however near its edge the touch was.
    Vector2 p = touch / scale - Vector2{0, lift};
    // With a half width of 100 on a screen 800 wide, x stays within 100 and 700. The max keeps the
    // upper bound from falling below the lower one, which std::clamp does not allow, when the
    // bubble is wider than the screen.
    p.x = std::clamp(p.x, half.x, std::max(half.x, screen.x - half.x));
    p.y = std::clamp(p.y, half.y, std::max(half.y, screen.y - half.y));
    b->setAnchoredPosition(p);
    // A quick pop up to a little over size and back, then a fade at the end.
    const float pop = std::min(age_ / kPop, 1.0f);
    // The scale climbs from 0.5 to 1.1 over the first 60 percent of the pop, then settles at 1.
    const float s = pop < 0.6f ? 0.5f + pop / 0.6f * 0.6f : 1.1f - (pop - 0.6f) / 0.4f * 0.1f;
    b->node().setLocalScale({s, s, 1});
    // With seconds at 1.8 the bubble is opaque until age 1.45, then fades to nothing.
    if (CanvasGroup* g = group.get()) g->alpha = std::clamp((seconds - age_) / kFade, 0.0f, 1.0f);
}

} // namespace candy
