#pragma once
// Banner sizes that level data picks from, and the ad network's size for each.

#include "engine/ads/AdTypes.hpp"

namespace candy {

enum class BannerSize { Banner = 0, MediumRectangle = 1, IABBanner = 2, Leaderboard = 3, SmartBanner = 4 };

// 320 x 50, 300 x 250, 468 x 60, 728 x 90, or the network's smart banner (also for unknown values).
AdSize toAdSize(BannerSize size);

} // namespace candy
