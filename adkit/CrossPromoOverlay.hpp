#pragma once
// What the ad facade needs of the cross-promotion overlay: one call that shows it when its feed
// and picture are ready and otherwise does nothing (the overlay logs that itself).

#include "engine/core/Behaviour.hpp"

namespace candy {

class CrossPromoOverlay : public Behaviour {
  public:
    virtual void showVorelAds() = 0;
};

} // namespace candy
