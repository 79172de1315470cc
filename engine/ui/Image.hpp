#pragma once
// An image showing a sprite (or a plain colour without one), whole or filled in part.
//
// Filled images show fillAmount (0..1, clamped) of the picture: Horizontal from the left
// (fillOrigin 0) or right (1); Vertical from the bottom (0) or top (1); Radial360 a sweep about
// the centre starting at the bottom (0), right (1), top (2) or left (3), clockwise unless
// fillClockwise is false.

#include "engine/render/Sprite.hpp"
#include "engine/ui/Graphic.hpp"

namespace candy {

template <class T> class ClassBuilder;

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
  public:
    Ref<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    static void bind(ClassBuilder<Image>& c);

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount) { fillAmount_ = clamp01(amount); }
    // Resizes the node's rect (sizeDelta) to the sprite's size in pixels; nothing without a
    // sprite or a RectLayout.
    void setNativeSize();

    void buildMesh(const UiDrawItem& item, UiMesh& out) const override;

  private:
    float fillAmount_ = 1;
};

} // namespace candy
