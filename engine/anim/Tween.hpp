#pragma once
// Tweens: a node's position, rotation, scale or anchored position carried to a target over a
// duration, with easing and a completion callback. Tweens advance in the animate phase on
// scaled time (or real time if asked), start from the value the node has when they are made,
// and land exactly on the target at their duration. Several tweens on one node run side by side;
// where two drive the same value, the one made later writes last. A tween whose node is
// destroyed ends silently, without its callback.
//
//   Tween::localMoveTo(hand, raised, 2.0f).onComplete([this] { showPickables(); }).linkTo(*this);
//   Tween::anchorMoveTo(picture, home, 0.5f).ease(Ease::Linear);
//
// A callback that captures a component should link the tween to it (linkTo), so that the
// tween ends silently if that component goes first.

#include "engine/core/Math.hpp"
#include "engine/core/World.hpp"

#include <functional>
#include <memory>
#include <vector>

namespace candy {

// Linear, and the quadratic, cubic and sine curves; OutQuad is the default.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine
};
float evaluateEase(Ease ease, float t);

enum class Axis { X, Y, Z };

namespace detail {
struct TweenState;
}

class TweenHandle {
  public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<detail::TweenState> state) : state_(std::move(state)) {}

    TweenHandle& ease(Ease e);
    TweenHandle& onComplete(std::function<void()> call);
    TweenHandle& unscaled(bool on = true);
    // Ends the tween silently once `owner` is destroyed.
    TweenHandle& linkTo(const Object& owner);
    // Stops where it is, without the callback.
    void kill();
    bool isActive() const;

  private:
    std::shared_ptr<detail::TweenState> state_;
};

// For a step routine: `co_await finished(tween)` waits until the tween has ended (landed on its
// target, killed, or its node gone).
inline UntilWait finished(TweenHandle tween) {
    return until([tween] { return !tween.isActive(); });
}

struct Tween {
    static TweenHandle moveTo(Node& node, Vector3 target, float duration);      // world position
    static TweenHandle localMoveTo(Node& node, Vector3 target, float duration); // local position
    // One axis of the local position; the other two stay free for other tweens and code.
    static TweenHandle localMoveAxis(Node& node, Axis axis, float value, float duration);
    static TweenHandle localRotateTo(Node& node, Vector3 eulerDegrees, float duration);
    static TweenHandle scaleTo(Node& node, Vector3 target, float duration); // local scale
    // The user-interface anchored position (the "anchoredPosition" field of the node's RectLayout).
    static TweenHandle anchorMoveTo(Node& node, Vector2 target, float duration);
};

class Tweens : public WorldService {
  public:
    explicit Tweens(World& world) : world_(world) {}
    ~Tweens() override;
    TweenHandle add(std::shared_ptr<detail::TweenState> state);
    // Ends every tween of `node` silently.
    void killTweensOf(const Node& node);
    size_t count() const;
    void animate() override;

  private:
    World& world_;
    std::vector<std::shared_ptr<detail::TweenState>> tweens_;
};

} // namespace candy
