/*
 * Connects the buttons of a demonstration panel to the ad facade and keeps a click counter.
 * Handlers that need the facade look it up at each call and carry on without it, so the counter
 * and the panel work in a scene that has no ads. onUpdate watches the escape key and refreshes the
 * money label.
 */
#include "adkit/Sample.hpp"

#include "adkit/VorelSdk.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Node.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/SceneLoader.hpp"

#include <string>

namespace candy {

void Sample::onStart() {
    if (VorelSdk* sdk = VorelSdk::Instance(world())) {
        sdk->LogScreen("Main Menu");
        sdk->SetGenderAge(AnalyticsGender::Male, 28);
    }
}

void Sample::onUpdate() {
    if (world().input().keyPressedThisFrame("Escape")) {
        logLine("Reloading Level");
        btnReloadScene();
    }
    if (Text* t = txtRewarded.get()) {
        // Written only when it changed, so that the label keeps its layout (a short number
        // needs no allocation).
        const std::string value = std::to_string(money);
        if (t->text != value) t->text = value;
    }
}

// The label takes the count before it is raised and the screen log the count after: the first
// click shows 0 and logs level 1.
void Sample::ButtonClick() {
    VorelSdk* sdk = VorelSdk::Instance(world());
    if (sdk) sdk->ShowSequence(0);
    if (Text* t = text.get()) t->text = " Button Clicked " + std::to_string(count);
    ++count;
    if (Node* panel = pnDone.get()) panel->setActive(true);
    if (sdk) sdk->LogScreen("Level : " + std::to_string(count));
}

void Sample::resetDone() {
    if (Node* panel = pnDone.get()) panel->setActive(false);
}

void Sample::btnReward() {
    logLine("rewarded video");
    // ShowSequence takes an index into the facade's adSequences; this button uses entry 1, the
    // main one entry 0. Money is not changed here.
    if (VorelSdk* sdk = VorelSdk::Instance(world())) sdk->ShowSequence(1);
}

void Sample::btnShowNative() {
    if (VorelSdk* sdk = VorelSdk::Instance(world())) sdk->ShowNative();
}

void Sample::btnHideNative() {
    if (VorelSdk* sdk = VorelSdk::Instance(world())) sdk->HideNative();
}

void Sample::btnOpenStore() {
    logLine("Level Up");
}

void Sample::btnReloadScene() {
    SceneLoader& loader = world().service<SceneLoader>();
    loader.loadScene(loader.activeSceneIndex());
}

// The strings are the names by which the class registry knows these members; renaming a member in
// C++ leaves them unchanged.
void Sample::bind(ClassBuilder<Sample>& c) {
    c.field("text", &Sample::text);
    c.field("txtRewarded", &Sample::txtRewarded);
    c.field("pnDone", &Sample::pnDone);
    c.field("count", &Sample::count);
    c.field("money", &Sample::money);
    c.op("ButtonClick", &Sample::ButtonClick);
    c.op("resetDone", &Sample::resetDone);
    c.op("btnReward", &Sample::btnReward);
    c.op("btnShowNative", &Sample::btnShowNative);
    c.op("btnHideNative", &Sample::btnHideNative);
    c.op("btnOpenStore", &Sample::btnOpenStore);
    c.op("btnReloadScene", &Sample::btnReloadScene);
}

} // namespace candy
