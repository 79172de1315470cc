#include "engine/core/World.hpp"
#include "engine/input/AxisButton.hpp"
#include "engine/input/AxisSlider.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/Joystick.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectLayout.hpp"
#include "engine/ui/UiLayout.hpp"

#include <algorithm>

namespace candy {

namespace {

// Each control feeds its axes under its own object id.
Input::Source sourceOf(const Behaviour& b) {
    return b.id();
}

bool mayPress(const Behaviour& b) {
    return CanvasGroup::effectiveInteractable(b.node());
}

// The control's rect on screen and the canvas scale, or false when it is on no screen canvas.
bool screenArea(const Behaviour& b, Rect& rect, float& scale) {
    const RectLayout* r = b.getComponent<RectLayout>();
    const Canvas* root = uiRootCanvas(b.node());
    if (!r || !root || !root->isScreenSpace()) return false;
    rect = r->screenRect();
    scale = root->scaleFactor();
    return true;
}

void moveHandle(const Ref<RectLayout>& handle, Vector2 offset) {
    if (RectLayout* h = handle.get()) h->setAnchoredPosition(offset);
}

} // namespace

// --- AxisButton ---

void AxisButton::bind(ClassBuilder<AxisButton>& c) {
    c.field("axis", &AxisButton::axis);
    c.field("value", &AxisButton::value);
}

void AxisButton::onPointerDown(PointerEvent&) {
    if (!mayPress(*this)) return;
    held_ = true;
    world().input().setAxis(axis, value, sourceOf(*this));
}

void AxisButton::release() {
    if (!held_) return;
    held_ = false;
    world().input().clearSource(sourceOf(*this));
}

// --- Joystick ---

void Joystick::bind(ClassBuilder<Joystick>& c) {
    c.field("horizontalAxis", &Joystick::horizontalAxis);
    c.field("verticalAxis", &Joystick::verticalAxis);
    c.field("radius", &Joystick::radius);
    c.field("handle", &Joystick::handle);
}

void Joystick::onPointerDown(PointerEvent& e) {
    if (!mayPress(*this)) return;
    held_ = true;
    follow(e.position);
}

void Joystick::onUpdate() {
    if (held_) follow(world().input().pointerPosition());
}

void Joystick::follow(Vector2 screen) {
    Rect area;
    float scale = 1;
    if (!screenArea(*this, area, scale)) return;
    const float radiusPx = radius > 0 ? radius * scale : std::min(area.width, area.height) * 0.5f;
    if (radiusPx <= 0) return;
    Vector2 offset = (screen - area.center()) / radiusPx;
    if (float len = offset.length(); len > 1) offset = offset / len;
    value_ = {offset.x, -offset.y}; // screen y runs down, the axis up
    Input& in = world().input();
    if (!horizontalAxis.empty()) in.setAxis(horizontalAxis, value_.x, sourceOf(*this));
    if (!verticalAxis.empty()) in.setAxis(verticalAxis, value_.y, sourceOf(*this));
    moveHandle(handle, offset * (radiusPx / scale));
}

void Joystick::release() {
    if (!held_) return;
    held_ = false;
    value_ = {};
    world().input().clearSource(sourceOf(*this));
    moveHandle(handle, {});
}

// --- AxisSlider ---

void AxisSlider::bind(ClassBuilder<AxisSlider>& c) {
    c.field("axis", &AxisSlider::axis);
    c.field("direction", &AxisSlider::direction);
    c.field("handle", &AxisSlider::handle);
}

void AxisSlider::onPointerDown(PointerEvent& e) {
    if (!mayPress(*this)) return;
    held_ = true;
    follow(e.position);
}

void AxisSlider::onUpdate() {
    if (held_) follow(world().input().pointerPosition());
}

void AxisSlider::follow(Vector2 screen) {
    Rect area;
    float scale = 1;
    if (!screenArea(*this, area, scale)) return;
    const bool horizontal = direction == SliderDirection::Horizontal;
    const float half = (horizontal ? area.width : area.height) * 0.5f;
    if (half <= 0) return;
    const Vector2 d = screen - area.center();
    value_ = clampf(horizontal ? d.x / half : -d.y / half, -1, 1);
    world().input().setAxis(axis, value_, sourceOf(*this));
    const float along = value_ * half / scale;
    moveHandle(handle, horizontal ? Vector2{along, 0} : Vector2{0, -along});
}

void AxisSlider::release() {
    if (!held_) return;
    held_ = false;
    value_ = 0;
    world().input().clearSource(sourceOf(*this));
    moveHandle(handle, {});
}

} // namespace candy
