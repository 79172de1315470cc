/*
 * Handles the main menu's buttons, each bound by name as an operation. Creation restores normal
 * time and the stored volumes, then hides the exit button where the app cannot quit. Play loads
 * the level selection at once, while the store links and the grown-ups' corner go through
 * ParentalGate first. Exit takes two steps: one button shows the confirmation panel, whose answers
 * quit or hide it again.
 */
#include "flow/mainMenuManager.hpp"

#include "adkit/VorelSdk.hpp"
#include "engine/ads/ParentalGate.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "flow/PlayTime.hpp"
#include "flow/SceneChain.hpp"
#include "flow/VolumeSlider.hpp"

#include <fmt/format.h>

namespace candy {

void mainMenuManager::bind(ClassBuilder<mainMenuManager>& c) {
    c.field("ExitScreen", &mainMenuManager::ExitScreen);
    c.op("play", &mainMenuManager::play);
    c.op("Rate", &mainMenuManager::Rate);
    c.op("exitButton", &mainMenuManager::exitButton);
    c.op("yesExit", &mainMenuManager::yesExit);
    c.op("noExit", &mainMenuManager::noExit);
    c.op("MoreGames", &mainMenuManager::MoreGames);
    c.op("GrownUps", &mainMenuManager::GrownUps);
}

void mainMenuManager::onCreate() {
    // The scale sits on the world's clock, so a pause or slowdown left there by earlier play would
    // carry into the menu.
    world().clock().timeScale = 1;
    // The volumes a grown-up chose in the corner, over the settings' starting ones.
    VolumeSlider::applyStored(world());
    world().service<PlayTime>();
    if (!AppServices::canQuit())
        if (Node* exit = world().find("ExitButton")) exit->setActive(false);
}

void mainMenuManager::play() {
    loadScene(world(), scenes::kLevelSelection);
}

void mainMenuManager::Rate() {
    // Without an ad facade there is no rating address, so the button does nothing and the gate
    // stays closed.
    if (VorelSdk* sdk = adFacade(world())) world().service<ParentalGate>().openAfterGate(sdk->RateUsURL());
}

void mainMenuManager::exitButton() {
    if (ExitScreen) ExitScreen->setActive(true);
}

void mainMenuManager::yesExit() {
    world().service<Platform>().app().quit();
}

void mainMenuManager::noExit() {
    if (ExitScreen) ExitScreen->setActive(false);
}

void mainMenuManager::MoreGames() {
    Settings& s = world().service<Platform>().settings();
    world().service<ParentalGate>().openAfterGate(
        moreGamesURL(s.getString("store.googleHost"), s.getString("store.developerAccount")));
}

void mainMenuManager::GrownUps() {
    World& w = world();
    // The callback captures the world and not this component, so it does not need the menu to be
    // alive when the gate is passed. The world must outlive the gate.
    w.service<ParentalGate>().runAfterGate("the grown-ups' corner",
                                           [&w] { loadScene(w, scenes::kGrownUpsCorner); });
}

std::string mainMenuManager::moreGamesURL(const std::string& storeHost, const std::string& account) {
    // Only the account is escaped; the host goes in as configured and must be a bare host name.
    return fmt::format("https://{}/store/apps/developer?id={}&hl=en", storeHost, escapeQueryValue(account));
}

std::string escapeQueryValue(const std::string& value) {
    std::string out;
    // Works byte by byte, unsigned so that values above 127 stay positive and give two hex digits.
    // A space becomes %20, and a two-byte UTF-8 letter becomes two escapes.
    for (unsigned char c : value) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_' || c == '.' || c == '~';
        if (plain)
            out += static_cast<char>(c);
        else
            out += fmt::format("%{:02X}", c);
    }
    return out;
}

} // namespace candy
