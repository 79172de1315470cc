/*
 * Maps each banner size that level data can pick to the AdSize factory of the same name.
 */
#include "adkit/BannerSize.hpp"

namespace candy {

AdSize toAdSize(BannerSize size) {
    switch (size) {
    case BannerSize::Banner:
        return AdSize::banner();
    case BannerSize::MediumRectangle:
        return AdSize::mediumRectangle();
    case BannerSize::IABBanner:
        return AdSize::iabBanner();
    case BannerSize::Leaderboard:
        return AdSize::leaderboard();
    case BannerSize::SmartBanner:
        return AdSize::smartBanner();
    }
    // Catches integers cast from outside the enumeration, such as 7.
    return AdSize::smartBanner();
}

} // namespace candy
