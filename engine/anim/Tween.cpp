/*
 * Runs tweens from creation to callback. Each maker records the start and target in a shared state
 * and queues it with the world's Tweens service. The returned handle shares that state, so easing,
 * callback, clock and link can still be set once the tween is queued. animate() adds the frame
 * time, eases the resulting fraction and lets apply() write the value for the tween's kind. Ending
 * a tween just sets its `done` flag; the entry leaves the list at the end of a pass.
 */
#include "engine/anim/Tween.hpp"

#include "engine/anim/PropertyBinding.hpp"

#include <cmath>
#include <fmt/format.h>

namespace candy {

namespace detail {

struct TweenState {
    enum class Kind { Move, LocalMove, LocalAxis, LocalRotate, Scale, Anchor };
    Kind kind = Kind::Move;
    Ref<Node> node;
    Ref<Object> link;
    // Tells a tween that was never linked from one whose owner is gone, since `link` is empty in
    // both cases.
    bool linked = false;
    PropertyBinding anchor;
    // LocalAxis keeps both its ends in the x members, whichever axis it moves.
    Vector3 from, to;
    Quaternion rotFrom, rotTo;
    int axis = 0;
    float duration = 0;
    // A double, so that many small frame times add up with little error.
    double elapsed = 0;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    bool done = false;
    std::function<void()> complete;
};

} // namespace detail

using detail::TweenState;

// Input outside 0 to 1 is clamped, and each curve runs from 0 to 1, apart from rounding in the
// sine ones.
float evaluateEase(Ease ease, float t) {
    t = clamp01(t);
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        // Fast at first, then slowing: 0.5 gives 0.75.
        return t * (2 - t);
    case Ease::InOutQuad:
        // Two mirrored halves that meet at 0.5: 0.25 gives 0.125 and 0.75 gives 1 - 0.5 * 0.5 / 2
        // = 0.875.
        return t < 0.5f ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1 - (1 - t) * (1 - t) * (1 - t);
    case Ease::InOutCubic:
        // The same mirrored form with a steeper middle: 0.25 gives 0.0625 and 0.75 gives 0.9375.
        return t < 0.5f ? 4 * t * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) * (2 - 2 * t) / 2;
    case Ease::InSine:
        return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
        return std::sin(t * kPi / 2);
    case Ease::InOutSine:
        return (1 - std::cos(kPi * t)) / 2;
    }
    return t;
}

// --- Handle ---

TweenHandle& TweenHandle::ease(Ease e) {
    // A default handle has no state, as when anchorMoveTo() fails. The setters then do nothing but
    // still return the handle, so a chain of calls works either way.
    if (state_) state_->ease = e;
    return *this;
}

TweenHandle& TweenHandle::onComplete(std::function<void()> call) {
    if (state_) state_->complete = std::move(call);
    return *this;
}

TweenHandle& TweenHandle::unscaled(bool on) {
    if (state_) state_->unscaled = on;
    return *this;
}

TweenHandle& TweenHandle::linkTo(const Object& owner) {
    if (state_) {
        state_->link = Ref<Object>(const_cast<Object*>(&owner));
        state_->linked = true;
    }
    return *this;
}

void TweenHandle::kill() {
    // Leaves the list alone, so a callback can kill any tween, its own included, while animate()
    // is walking the list.
    if (state_) state_->done = true;
}

bool TweenHandle::isActive() const {
    return state_ && !state_->done;
}

// --- Makers ---

namespace {

// `init` runs here and now, before the tween is queued. That is why the makers can capture their
// arguments by reference, and why a tween starts from the node's value at the call and not at its
// first frame.
TweenHandle start(Node& node, TweenState::Kind kind, float duration,
                  const std::function<void(TweenState&)>& init) {
    auto s = std::make_shared<TweenState>();
    s->kind = kind;
    s->node = &node;
    s->duration = duration;
    init(*s);
    return node.world().service<Tweens>().add(std::move(s));
}

} // namespace

TweenHandle Tween::moveTo(Node& node, Vector3 target, float duration) {
    return start(node, TweenState::Kind::Move, duration, [&](TweenState& s) {
        s.from = node.position();
        s.to = target;
    });
}

TweenHandle Tween::localMoveTo(Node& node, Vector3 target, float duration) {
    return start(node, TweenState::Kind::LocalMove, duration, [&](TweenState& s) {
        s.from = node.localPosition();
        s.to = target;
    });
}

TweenHandle Tween::localMoveAxis(Node& node, Axis axis, float value, float duration) {
    return start(node, TweenState::Kind::LocalAxis, duration, [&](TweenState& s) {
        s.axis = static_cast<int>(axis);
        Vector3 p = node.localPosition();
        s.from.x = axis == Axis::X ? p.x : axis == Axis::Y ? p.y : p.z;
        s.to.x = value;
    });
}

TweenHandle Tween::localRotateTo(Node& node, Vector3 eulerDegrees, float duration) {
    return start(node, TweenState::Kind::LocalRotate, duration, [&](TweenState& s) {
        s.rotFrom = node.localRotation();
        // The angles become a quaternion, so apply() blends whole rotations and not three separate
        // angles.
        s.rotTo = Quaternion::euler(eulerDegrees);
    });
}

TweenHandle Tween::scaleTo(Node& node, Vector3 target, float duration) {
    return start(node, TweenState::Kind::Scale, duration, [&](TweenState& s) {
        s.from = node.localScale();
        s.to = target;
    });
}

TweenHandle Tween::anchorMoveTo(Node& node, Vector2 target, float duration) {
    PropertyKey key{"", AnimProperty::Field, "RectLayout", "anchoredPosition"};
    PropertyBinding binding;
    // Bound before start(), so that a missing field queues nothing: the caller gets an empty
    // handle whose isActive() is false.
    if (!binding.bind(node, key) || binding.shape().size < 2) {
        node.world().log().error(
            fmt::format("Tween: {} has no RectLayout anchored position to move", node.path()));
        return TweenHandle();
    }
    return start(node, TweenState::Kind::Anchor, duration, [&](TweenState& s) {
        float v[4] = {0, 0, 0, 0};
        binding.read(v);
        s.from = {v[0], v[1], v[2]};
        // The third float is carried through unchanged; for a field of two floats read() doesn't
        // touch it and it stays 0.
        s.to = {target.x, target.y, v[2]};
        s.anchor = binding;
    });
}

// --- Service ---

Tweens::~Tweens() = default;

TweenHandle Tweens::add(std::shared_ptr<TweenState> state) {
    tweens_.push_back(state);
    return TweenHandle(std::move(state));
}

void Tweens::killTweensOf(const Node& node) {
    for (auto& t : tweens_)
        if (t->node.get() == &node) t->done = true;
}

size_t Tweens::count() const {
    size_t n = 0;
    for (auto& t : tweens_)
        n += !t->done;
    return n;
}

namespace {

// Writes the tween's value at eased fraction `e`; at the end, the target itself.
void apply(TweenState& s, Node& node, float e, bool finished) {
    switch (s.kind) {
    case TweenState::Kind::Move:
        node.setPosition(finished ? s.to : lerp(s.from, s.to, e));
        break;
    case TweenState::Kind::LocalMove:
        node.setLocalPosition(finished ? s.to : lerp(s.from, s.to, e));
        break;
    case TweenState::Kind::LocalAxis: {
        float v = finished ? s.to.x : s.from.x + (s.to.x - s.from.x) * e;
        // The position is read afresh at each step and one axis replaced, so changes made to the
        // other two by other tweens or code survive.
        Vector3 p = node.localPosition();
        (s.axis == 0 ? p.x : s.axis == 1 ? p.y : p.z) = v;
        node.setLocalPosition(p);
        break;
    }
    case TweenState::Kind::LocalRotate:
        node.setLocalRotation(finished ? s.rotTo : slerp(s.rotFrom, s.rotTo, e));
        break;
    case TweenState::Kind::Scale:
        node.setLocalScale(finished ? s.to : lerp(s.from, s.to, e));
        break;
    case TweenState::Kind::Anchor: {
        Vector3 p = finished ? s.to : lerp(s.from, s.to, e);
        float v[4] = {p.x, p.y, p.z, 0};
        // The component can be gone while the node remains. The write is then skipped, but the
        // tween still runs to its end and calls its callback.
        if (s.anchor.alive()) s.anchor.write(v);
        break;
    }
    }
}

} // namespace

void Tweens::animate() {
    if (tweens_.empty()) return;
    const Clock& clock = world_.clock();
    // Tweens made by a callback during this pass start next frame.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<TweenState> s = tweens_[i]; // the list may grow inside a callback
        if (s->done) continue;
        Node* node = s->node.get();
        // Checked before time is added, so a tween that loses its node or its linked owner ends
        // without another write and without its callback.
        if (!node || (s->linked && !s->link)) {
            s->done = true;
            continue;
        }
        float dt = s->unscaled ? clock.unscaledDeltaTime : clock.deltaTime;
        s->elapsed += dt;
        // Frame times add up in floats; this close to the end counts as the end.
        bool finished = s->elapsed + 1e-5 >= s->duration;
        // A duration of 0 already counts as finished on the first pass, so the division is never
        // reached with it.
        float t = finished ? 1.0f : static_cast<float>(s->elapsed / s->duration);
        apply(*s, *node, evaluateEase(s->ease, t), finished);
        if (!finished) continue;
        // Set before the callback runs, so isActive() is already false inside it.
        s->done = true;
        if (auto call = std::move(s->complete)) call();
    }
    // Erasing waits until the loop is over because the loop goes by index. This also takes out
    // tweens that callbacks ended during the pass.
    std::erase_if(tweens_, [](const std::shared_ptr<TweenState>& s) { return s->done; });
}

} // namespace candy
