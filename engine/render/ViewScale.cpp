#include "engine/render/ViewScale.hpp"

#include <algorithm>
#include <cmath>

namespace candy {

namespace {

// A frame over the budget by more than vsync's jitter.
constexpr double kMissed = ViewScale::kBudget * 1.15;
// Longer than this, a frame waited for something other than the pixels.
constexpr double kNotCounted = 0.25;

float clampScale(float s, float low, float high) {
    if (!std::isfinite(s)) return high;
    return std::clamp(s, low, high);
}

} // namespace

ViewScale::ViewScale(float scale, bool adapt, float floor)
    : scale_(clampScale(scale, kLowest, 1)), ceiling_(scale_), floor_(clampScale(floor, kLowest, scale_)),
      adapt_(adapt) {}

int ViewScale::scaledSide(int side, float scale) {
    if (side <= 0) return 0;
    const auto s = static_cast<int>(std::lround(static_cast<double>(side) * scale));
    return std::clamp(s, 1, side);
}

PixelRect ViewScale::scaledRect(const PixelRect& r, float scale) {
    auto edge = [scale](int v) { return static_cast<int>(std::lround(static_cast<double>(v) * scale)); };
    const int x0 = edge(r.x), y0 = edge(r.y);
    const int x1 = edge(r.x + r.width), y1 = edge(r.y + r.height);
    // A rect of the picture keeps at least a pixel each way.
    return {x0, y0, std::max(x1 - x0, r.width > 0 ? 1 : 0), std::max(y1 - y0, r.height > 0 ? 1 : 0)};
}

bool ViewScale::noteFrame(double seconds) {
    if (!adapt_ || !(seconds >= 0) || seconds > kNotCounted) return false;
    ++frames_;
    if (seconds > kMissed) ++missed_;
    if (frames_ < kStretch) return false;
    const int missed = missed_;
    frames_ = missed_ = 0;
    const float before = scale_;
    if (missed >= kMissedToDrop) {
        // A step up that could not be kept makes the next one wait twice as long.
        if (justRaised_) calmToRaise_ = std::min(calmToRaise_ * 2, kMostCalmToRaise);
        scale_ = std::max(floor_, scale_ - kStep);
        calmStretches_ = 0;
        justRaised_ = false;
    } else if (missed == 0 && scale_ < ceiling_ && ++calmStretches_ >= calmToRaise_) {
        scale_ = std::min(ceiling_, scale_ + kStep);
        calmStretches_ = 0;
        justRaised_ = true;
    } else {
        if (missed > 0) calmStretches_ = 0;
        justRaised_ = false;
    }
    return scale_ != before;
}

} // namespace candy
