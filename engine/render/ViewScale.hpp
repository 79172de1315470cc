#pragma once
// The 3D view may be drawn at a fraction of the picture's size and scaled up (with linear
// filtering) when it is copied into the picture; the user interface is always drawn at the full
// size. A software rasteriser's cost follows the pixels it shades, so a view at 0.75 of each side
// shades 56 % of the pixels.
//
// The fraction starts at the setting (`render.scale`). With adapting on, it follows the frame
// times it is told of: a step down after a stretch of frames of which too many missed the frame
// budget, a step back up after several stretches that all kept it (waiting longer each time a
// step up had to be taken back), never below the floor (a blurry picture helps no child) nor
// above the setting. Frames much longer than the budget (a scene being built, a window dragged)
// say nothing about the pixels and are not counted.

namespace candy {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

class ViewScale {
  public:
    static constexpr float kDefault = 0.75f;    // holds 60 frames a second on one software core
    static constexpr float kLowest = 0.25f;     // what the setting accepts
    static constexpr float kFloor = 0.625f;     // adapting goes no lower by default
    static constexpr float kStep = 0.05f;       // one step of adapting
    static constexpr double kBudget = 1.0 / 60; // seconds a frame may take
    static constexpr int kStretch = 120;        // frames judged together
    static constexpr int kMissedToDrop = 12;    // of a stretch's frames over the budget: a step down
    static constexpr int kCalmToRaise = 5;      // stretches without a miss before a step up
    static constexpr int kMostCalmToRaise = 40;

    ViewScale() = default;
    // `scale` is clamped to [kLowest, 1] and `floor` to [kLowest, scale].
    ViewScale(float scale, bool adapt, float floor = kFloor);

    float scale() const { return scale_; }
    float ceiling() const { return ceiling_; }
    float floor() const { return floor_; }
    bool adapting() const { return adapt_; }

    // The view's target for a picture of width x height: each side times `scale`, rounded, at
    // least 1 and at most the side itself.
    static int scaledSide(int side, float scale);
    // A rect of the picture (pixels) in a target of the picture's size scaled by `scale`: its
    // edges scaled and rounded, so that rects that meet in the picture meet in the target, and
    // the whole picture becomes the whole target.
    static PixelRect scaledRect(const PixelRect& r, float scale);

    // One frame's time, in seconds; true when the scale changed with it.
    bool noteFrame(double seconds);

  private:
    float scale_ = 1, ceiling_ = 1, floor_ = 1;
    bool adapt_ = false;
    int frames_ = 0, missed_ = 0;
    int calmStretches_ = 0;
    int calmToRaise_ = kCalmToRaise;
    bool justRaised_ = false; // the last stretch ended with a step up
};

} // namespace candy
