/*
 * Turns a click into the action list followed by the code listeners, and picks the tint that shows
 * the button's state. Clicks need the flag, an active node and willing canvas groups, while the
 * tint leaves a disabled component white.
 */
#include "engine/ui/Button.hpp"

#include "engine/audio/Audio.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/ui/CanvasGroup.hpp"

namespace candy {

void Button::bind(ClassBuilder<Button>& c) {
    c.field("interactable", &Button::interactable);
    c.field("onClick", &Button::onClick);
    c.field("pressedColor", &Button::pressedColor);
    c.field("disabledColor", &Button::disabledColor);
    c.op("click", &Button::click);
}

bool Button::isInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::effectiveInteractable(node());
}

void Button::click() {
    if (!isInteractable()) return;
    // A listener may destroy or disable the button; the listeners run from a copy.
    Ref<Button> self(this);
    if (Audio* audio = world().findService<Audio>()) audio->playClick();
    onClick.run(world());
    // The action list may have destroyed this button; from then on no member may be touched.
    if (!self) return;
    auto listeners = listeners_;
    for (auto& l : listeners)
        l();
}

Color Button::tint() const {
    if (!enabled()) return Color::white();
    if (!interactable || !CanvasGroup::effectiveInteractable(node())) return disabledColor;
    return pressed_ ? pressedColor : Color::white();
}

} // namespace candy
