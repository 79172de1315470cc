/*
 * Turns placement reports into building stages; a window report also starts the closing routine,
 * which swaps cameras and shows the completion node after a wait.
 */
#include "story/levelDirector3.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/scene/ClassRegistry.hpp"

namespace candy {

void levelDirector3::bind(ClassBuilder<levelDirector3>& c) {
    c.field("window", &levelDirector3::window);
    c.field("window2", &levelDirector3::window2);
    c.field("LevelComplete", &levelDirector3::LevelComplete);
    c.field("cam1", &levelDirector3::cam1);
    c.field("cam2", &levelDirector3::cam2);
    c.field("buildAnim", &levelDirector3::buildAnim);
    c.op("placedwall", &levelDirector3::placedwall);
    c.op("placedWindow", &levelDirector3::placedWindow);
    c.op("NextTrigger", &levelDirector3::NextTrigger);
}

// Both kinds of report call this, and repeating it leaves the windows shown.
void levelDirector3::showWindows() {
    if (window) window->setActive(true);
    if (window2) window2->setActive(true);
}

void levelDirector3::placedwall() {
    showWindows();
    NextTrigger();
}

void levelDirector3::placedWindow() {
    showWindows();
    NextTrigger();
    startRoutine(GameComplete());
}

void levelDirector3::NextTrigger() {
    if (buildAnim) buildAnim->setTrigger("next");
}

Routine levelDirector3::GameComplete() {
    // Switched off before cam1 comes on, so the two are not active together.
    if (cam2) cam2->setActive(false);
    if (cam1) {
        cam1->setActive(true);
        if (auto* a = cam1->getComponent<Animator>()) a->setTrigger("walls");
    }
    // A fixed wait, not tied to the end of the animation: a ride of another length needs this
    // number changed too.
    co_await seconds(30);
    if (LevelComplete) LevelComplete->setActive(true);
}

} // namespace candy
