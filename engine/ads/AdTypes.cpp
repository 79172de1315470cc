/*
 * Converts ad sizes from units to pixels and anchors them on the screen. placeAdView first
 * resolves a smart size, then scales it, caps it to the screen and picks the corner or centre;
 * both steps use the scale from adPixelsPerUnit, so they agree.
 */
#include "engine/ads/AdTypes.hpp"

#include <algorithm>

namespace candy {

std::string_view adFormatName(AdFormat format) {
    switch (format) {
    case AdFormat::Banner:
        return "banner";
    case AdFormat::NativeExpress:
        return "native";
    case AdFormat::Interstitial:
        return "interstitial";
    case AdFormat::Rewarded:
        return "rewarded";
    case AdFormat::CustomNative:
        return "custom native";
    }
    return "unknown";
}

float adPixelsPerUnit(Vector2 screen) {
    // A screen 1080 high gives 3 pixels per unit. The floor of 1 keeps the scale above zero, since
    // resolveAdSize divides by it.
    return std::max(screen.y, 1.0f) / 360.0f;
}

AdSize resolveAdSize(AdSize size, Vector2 screen) {
    if (!size.smart) return size;
    // Full width; the height steps with the screen height as on a phone.
    const float scale = adPixelsPerUnit(screen);
    // At 1920 by 1080 the scale is 3, so the view is 640 units wide and, with 360 units of height,
    // 32 high.
    const int widthUnits = static_cast<int>(screen.x / scale);
    const float heightUnits = screen.y / scale;
    const int height = heightUnits <= 400 ? 32 : heightUnits <= 720 ? 50 : 90;
    return {widthUnits, height, true};
}

AdRect placeAdView(AdSize size, AdPosition position, Vector2 screen) {
    const AdSize units = resolveAdSize(size, screen);
    const float scale = adPixelsPerUnit(screen);
    // A 728-unit leaderboard at scale 3 would be 2184 pixels wide; on a 1920 screen it is cut to
    // 1920, which keeps the left edge from going negative.
    const float w = std::min(units.width * scale, screen.x);
    const float h = std::min(units.height * scale, screen.y);
    const float left = 0, centreX = (screen.x - w) / 2, right = screen.x - w;
    const float top = 0, centreY = (screen.y - h) / 2, bottom = screen.y - h;
    switch (position) {
    case AdPosition::Top:
        return {centreX, top, w, h};
    case AdPosition::Bottom:
        return {centreX, bottom, w, h};
    case AdPosition::TopLeft:
        return {left, top, w, h};
    case AdPosition::TopRight:
        return {right, top, w, h};
    case AdPosition::BottomLeft:
        return {left, bottom, w, h};
    case AdPosition::BottomRight:
        return {right, bottom, w, h};
    case AdPosition::Center:
        return {centreX, centreY, w, h};
    }
    // A value outside the enumeration lands at the bottom centre.
    return {centreX, bottom, w, h};
}

} // namespace candy
