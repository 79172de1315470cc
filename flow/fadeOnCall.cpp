/*
 * Covers the screen by easing the cover image's alpha towards 1 and then back to 0. Show keeps the
 * order and does the waiting, while a fade routine started beside it changes the colour frame by
 * frame. Both count real seconds, so a changed time scale does not hold them up.
 */
#include "flow/fadeOnCall.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/ui/Image.hpp"

namespace candy {

void fadeOnCall::bind(ClassBuilder<fadeOnCall>& c) {
    c.field("timetoFadeIN", &fadeOnCall::timetoFadeIN);
    c.field("timetoFadeOut", &fadeOnCall::timetoFadeOut);
    c.field("fadeImage", &fadeOnCall::fadeImage);
    c.field("img", &fadeOnCall::img);
    c.op("PlayAnim", &fadeOnCall::PlayAnim);
}

void fadeOnCall::onStart() {
    if (fadeImage) {
        fadeImage->setActive(false);
        img = fadeImage->getComponent<Image>();
    }
    startRoutine(Show());
}

void fadeOnCall::PlayAnim() {
    startRoutine(Show());
}

Routine fadeOnCall::Show() {
    if (fadeImage) fadeImage->setActive(true);
    Color c = img ? img->color : Color();
    startRoutine(fade(timetoFadeIN, c, {c.r, c.g, c.b, 1}));
    co_await realSeconds(timetoFadeIN);
    c = img ? img->color : Color();
    startRoutine(fade(timetoFadeOut, c, {c.r, c.g, c.b, 0}));
    co_await realSeconds(timetoFadeOut);
    if (fadeImage) fadeImage->setActive(false);
}

Routine fadeOnCall::fade(float time, Color currentColor, Color to) {
    float eplasedTime = 0;
    while (eplasedTime < time) {
        eplasedTime += world().clock().unscaledDeltaTime;
        // The share is clamped because the last frame can overshoot the time; 0.5 s into a 2 s
        // fade from alpha 1 to 0 it is 0.25, which gives alpha 0.75.
        if (img) img->color = lerp(currentColor, to, clamp01(eplasedTime / time));
        co_await nextFrame();
    }
}

} // namespace candy
