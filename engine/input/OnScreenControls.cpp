/*
 * Turns presses of the pointer or of single fingers on screen into input axis values. At the start
 * of a frame the service walks its list of held controls, each paired with the finger that holds
 * it, and tracks or releases them; after that it hit-tests new presses and hands them to the
 * controls found. A control's pressAt enters it in that list and its release takes it out, so
 * held_ in the control and the entry in the service have to change together. The axis values are
 * written under the control's source and cleared by it on release.
 */
#include "engine/input/OnScreenControls.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/World.hpp"
#include "engine/input/AxisButton.hpp"
#include "engine/input/AxisSlider.hpp"
#include "engine/input/Joystick.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectLayout.hpp"
#include "engine/ui/UiEventSystem.hpp"
#include "engine/ui/UiLayout.hpp"

#include <algorithm>

namespace candy {

namespace {

bool mayPress(const Behaviour& b) {
    return CanvasGroup::effectiveInteractable(b.node());
}

// The control's rect on screen and the canvas scale, or false when it is on no screen canvas.
bool screenArea(const Behaviour& b, Rect& rect, float& scale) {
    // On false, rect and scale are left untouched and the callers return early, so the last axis
    // value and handle position stand.
    const RectLayout* r = b.getComponent<RectLayout>();
    const Canvas* root = uiRootCanvas(b.node());
    if (!r || !root || !root->isScreenSpace()) return false;
    rect = r->screenRect();
    scale = root->scaleFactor();
    return true;
}

// The offset is in canvas units, not pixels. A control without a handle still feeds its axes.
void moveHandle(const Ref<RectLayout>& handle, Vector2 offset) {
    if (RectLayout* h = handle.get()) h->setAnchoredPosition(offset);
}

} // namespace

// --- OnScreenControl ---

void OnScreenControl::onEnable() {
    world().service<OnScreenControls>();
}

void OnScreenControl::pressAt(Vector2 screen, std::int64_t finger) {
    if (!isActiveAndEnabled() || !mayPress(*this)) return;
    // A repeated press while held runs pressed() again but adds no second entry. The interface's
    // pointer-down event carries no finger id, so entering it would add the pointer as a second
    // holder beside the finger.
    if (!held_) {
        held_ = true;
        world().service<OnScreenControls>().hold(this, finger);
    }
    pressed(screen);
}

void OnScreenControl::release() {
    // Pointer-up, disabling and destroying can all follow one another; the first ends the hold and
    // the rest stop here.
    if (!held_) return;
    held_ = false;
    if (auto* controls = world().findService<OnScreenControls>()) controls->letGo(this);
    released();
}

// --- OnScreenControls ---

void OnScreenControls::hold(OnScreenControl* control, std::int64_t finger) {
    held_.push_back({Ref<OnScreenControl>(control), finger});
}

void OnScreenControls::letGo(const OnScreenControl* control) {
    // Entries whose control has been destroyed are swept out here too; until then beginFrame skips
    // them.
    std::erase_if(held_, [&](const Held& h) { return !h.control || h.control.get() == control; });
}

void OnScreenControls::beginFrame() {
    Input& in = world_.input();
    if (!held_.empty()) {
        // A copy: letting go changes the list.
        pass_ = held_;
        for (auto& h : pass_) {
            OnScreenControl* c = h.control.get();
            if (!c) continue;
            if (h.finger == OnScreenControl::kPointer) {
                if (in.pointerHeld())
                    c->track(in.pointerPosition());
                else
                    c->release(); // let go, or taken by a full-screen ad: no pointer-up will come
                continue;
            }
            const auto& fingers = in.fingers();
            // A finger whose id is missing from the list counts as lifted.
            auto f = std::find_if(fingers.begin(), fingers.end(),
                                  [&](const Input::Finger& f) { return f.id == h.finger; });
            if (f != fingers.end())
                c->track(f->position);
            else
                c->release();
        }
        pass_.clear();
    }
    // New presses come after the releases above, so a control let go in this frame can be taken by
    // another finger in the same frame.
    if (in.pointerPressedThisFrame()) pressAt(in.pointerPosition(), OnScreenControl::kPointer);
    for (const Input::Finger& f : in.fingers())
        if (f.pressedThisFrame) pressAt(f.position, f.id);
}

void OnScreenControls::pressAt(Vector2 at, std::int64_t finger) {
    const auto* ui = world_.findService<UiEventSystem>();
    if (!ui) return;
    // The node that the user interface will give the press to: the nearest one from the hit
    // upwards with a live pointer-down handler.
    for (Node* n = ui->hitTest(at); n; n = n->parent()) {
        bool handles = false;
        for (auto& comp : n->components())
            handles = handles || ((comp->handlerMask() & kHandlesPointerDown) && comp->isActiveAndEnabled());
        // A live handler ends the climb even if its node holds no on-screen control, so a button
        // lying over a joystick keeps the press to itself.
        if (!handles) continue;
        // Handles are gathered before the first press, so a control that goes away while another
        // is pressed reads as null.
        std::vector<Ref<OnScreenControl>> controls;
        for (auto& comp : n->components())
            if (auto* c = componentCast<OnScreenControl>(comp.get())) controls.emplace_back(c);
        // A control already held (by another finger) stays with the finger that holds it.
        for (auto& r : controls)
            if (OnScreenControl* c = r.get(); c && (finger == OnScreenControl::kPointer || !c->isHeld()))
                c->pressAt(at, finger);
        return;
    }
}

// --- AxisButton ---

void AxisButton::bind(ClassBuilder<AxisButton>& c) {
    c.field("axis", &AxisButton::axis);
    c.field("value", &AxisButton::value);
}

void AxisButton::pressed(Vector2) {
    world().input().setAxis(axis, value, source());
}

void AxisButton::released() {
    // Clearing by source does not depend on the axis name, which may have changed during the hold.
    world().input().clearSource(source());
}

// --- Joystick ---

void Joystick::bind(ClassBuilder<Joystick>& c) {
    c.field("horizontalAxis", &Joystick::horizontalAxis);
    c.field("verticalAxis", &Joystick::verticalAxis);
    c.field("radius", &Joystick::radius);
    c.field("handle", &Joystick::handle);
}

void Joystick::pressed(Vector2 screen) {
    Input& in = world().input();
    // Ids are looked up once per press, so following the finger needs no search by name.
    if (!horizontalAxis.empty()) horizontalId_ = in.axisId(horizontalAxis);
    if (!verticalAxis.empty()) verticalId_ = in.axisId(verticalAxis);
    track(screen);
}

void Joystick::track(Vector2 screen) {
    Rect area;
    float scale = 1;
    if (!screenArea(*this, area, scale)) return;
    // A set radius is in canvas units: 60 at scale 2 is 120 pixels. Otherwise half the shorter
    // side serves, so a 300 x 200 pixel area gives 100.
    const float radiusPx = radius > 0 ? radius * scale : std::min(area.width, area.height) * 0.5f;
    if (radiusPx <= 0) return;
    Vector2 offset = (screen - area.center()) / radiusPx;
    // Shortening the whole vector keeps its direction: (3, 4) has length 5 and becomes (0.6, 0.8),
    // where clamping each part would give (1, 1).
    if (float len = offset.length(); len > 1) offset = offset / len;
    value_ = {offset.x, -offset.y}; // screen y runs down, the axis up
    Input& in = world().input();
    if (!horizontalAxis.empty()) in.setAxis(horizontalId_, value_.x, source());
    if (!verticalAxis.empty()) in.setAxis(verticalId_, value_.y, source());
    // The handle takes the unflipped offset, turned from pixels back into canvas units.
    moveHandle(handle, offset * (radiusPx / scale));
}

void Joystick::released() {
    value_ = {};
    world().input().clearSource(source());
    // The handle goes to anchored position zero, so it must be laid out to rest there.
    moveHandle(handle, {});
}

// --- AxisSlider ---

void AxisSlider::bind(ClassBuilder<AxisSlider>& c) {
    c.field("axis", &AxisSlider::axis);
    c.field("direction", &AxisSlider::direction);
    c.field("handle", &AxisSlider::handle);
}

void AxisSlider::pressed(Vector2 screen) {
    axisId_ = world().input().axisId(axis);
    track(screen);
}

void AxisSlider::track(Vector2 screen) {
    Rect area;
    float scale = 1;
    if (!screenArea(*this, area, scale)) return;
    const bool horizontal = direction == SliderDirection::Horizontal;
    const float half = (horizontal ? area.width : area.height) * 0.5f;
    if (half <= 0) return;
    const Vector2 d = screen - area.center();
    // Movement across the slider's direction is ignored. On a 400 pixel wide area, a touch 100
    // pixels right of centre gives 100 / 200 = 0.5; at scale 2 the handle then moves 0.5 * 200 / 2
    // = 50 canvas units.
    value_ = clampf(horizontal ? d.x / half : -d.y / half, -1, 1);
    world().input().setAxis(axisId_, value_, source());
    const float along = value_ * half / scale;
    moveHandle(handle, horizontal ? Vector2{along, 0} : Vector2{0, -along});
}

void AxisSlider::released() {
    // The slider springs back to its centre and does not keep the value it was left at.
    value_ = 0;
    world().input().clearSource(source());
    moveHandle(handle, {});
}

} // namespace candy
