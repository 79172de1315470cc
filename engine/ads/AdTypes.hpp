#pragma once
// Plain values of the simulated ad network: formats, sizes, screen anchors and requests.

#include "engine/core/Math.hpp"

#include <string_view>

namespace candy {

// CustomNative: ads of the app's own templates, drawn by the app (AdLoader.hpp).
enum class AdFormat { Banner, NativeExpress, Interstitial, Rewarded, CustomNative };

std::string_view adFormatName(AdFormat format);

// Where a banner or native view sits on the screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// A view size in the network's density-independent units. The smart banner takes the full screen
// width and a height that depends on the screen height; it is resolved when the view is placed.
struct AdSize {
    int width = 320;
    int height = 50;
    bool smart = false;

    static constexpr AdSize banner() { return {320, 50, false}; }
    static constexpr AdSize mediumRectangle() { return {300, 250, false}; }
    static constexpr AdSize iabBanner() { return {468, 60, false}; }
    static constexpr AdSize leaderboard() { return {728, 90, false}; }
    static constexpr AdSize smartBanner() { return {0, 0, true}; }
    bool operator==(const AdSize&) const = default;
};

// An ad request. The game builds them without test devices, keywords or extras.
struct AdRequest {
    static AdRequest plain() { return {}; }
};

// A rectangle in screen pixels, origin top-left, y down.
struct AdRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

// Pixels per unit: the game runs in landscape, where a phone screen is about 360 units high.
float adPixelsPerUnit(Vector2 screen);
// The size in units that a view of `size` takes on a screen of `screen` pixels.
AdSize resolveAdSize(AdSize size, Vector2 screen);
// The pixel rectangle of a view of `size` at `position`.
AdRect placeAdView(AdSize size, AdPosition position, Vector2 screen);

} // namespace candy
