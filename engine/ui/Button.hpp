#pragma once
// A button: a click (press and release on it) runs its action list and then its code listeners.
// A disabled component, interactable false, or a canvas group above that is not interactable
// makes clicks do nothing. The pointer reaches the button through a raycast-target graphic on its
// node or below it.

#include "engine/scene/ActionList.hpp"
#include "engine/ui/Graphic.hpp"

#include <functional>
#include <vector>

namespace candy {

template <class T> class ClassBuilder;

class Button : public Behaviour {
  public:
    bool interactable = true;
    ActionList onClick;
    // Tints for the graphics on the button's node while pressed or not interactable.
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    static void bind(ClassBuilder<Button>& c);

    void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }

    // Whether a click would do something now.
    bool isInteractable() const;
    // Runs the click as a tap on it would (play scripts, keyboard); nothing when not interactable.
    void click();
    // Colour multiplier for the graphics on the button's node.
    Color tint() const;

    void onPointerDown(PointerEvent&) override { pressed_ = true; }
    void onPointerUp(PointerEvent&) override { pressed_ = false; }
    void onPointerClick(PointerEvent&) override { click(); }
    void onDisable() override { pressed_ = false; }

  private:
    std::vector<std::function<void()>> listeners_;
    bool pressed_ = false;
};

} // namespace candy
