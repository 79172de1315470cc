#pragma once
// The small label that shows a tapped thing's name near the finger: it pops up over the touch,
// rides along with the thing (a machine that drives on), and fades away after a moment. One per
// level, on a screen-space canvas (the level interface's); it lets every touch through.

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

#include <string>

namespace candy {

template <class T> class ClassBuilder;
class CanvasGroup;
class RectLayout;
class Text;

class TapLabel : public Behaviour {
  public:
    Ref<RectLayout> bubble; // the label's rect, shown while it says something
    Ref<Text> label;
    Ref<CanvasGroup> group; // optional: fades the bubble out
    float seconds = 1.8f;   // shown for
    float lift = 100;       // canvas units above the touch (clear of the finger)

    static void bind(ClassBuilder<TapLabel>& c);
    // The registered label of the level now running, or null.
    static TapLabel* Instance(World& world);

    // Shows `text` above the screen point `touch`, riding along with `thing`. The label widens
    // for a name whose longest word would not fit its width (a long German compound); the
    // renderer makes the rest fit.
    void Show(const std::string& text, Node& thing, Vector2 touch);
    // The label's width for `text` at `fontSize`: `designed`, or wider for a long word.
    static float widthFor(const std::string& text, int fontSize, float designed);
    bool shown() const;

    void onCreate() override;
    void onDestroy() override;
    void onLateUpdate() override;

  private:
    void place();
    Ref<Node> thing_;
    Vector2 offset_; // screen pixels from the thing's point to the touch
    Vector2 touch_;  // where the label points now, in screen pixels (kept if the thing goes)
    float age_ = 0;
    float designedWidth_ = 0; // the bubble's width as level data gives it
};

} // namespace candy
