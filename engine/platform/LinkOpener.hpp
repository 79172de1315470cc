#pragma once
// Hands an address that AppServices::openURL has allowed to the system: the desktop's opener,
// or a new tab of the browser the game runs in (LinkOpenerBrowser.cpp).
//
// A browser lets a page open a tab only within the handler of the tap itself, while the game
// reads taps in its next frame. So the page opens the address in the tap's own event, when the
// tap was on a rectangle the game named as opening it that frame (the grown-ups' gate's last
// right key); the game's open that follows finds the tab already opened and opens nothing twice.

#include <string>
#include <string_view>

namespace candy {

// False, with the reason in `error`, when the system could not open the address (a browser's
// popup blocker refused the tab).
bool openLinkOutside(std::string_view url, std::string& error);

} // namespace candy
