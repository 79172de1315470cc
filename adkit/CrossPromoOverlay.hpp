#pragma once
// What the kit needs of the cross-promotion overlay: a call that shows it when its feed and
// picture are ready and otherwise does nothing (the overlay logs that itself), for the ad facade
// and the test panel, and one that fetches its feed again, for the test panel.

#include "engine/core/Behaviour.hpp"

namespace candy {

class CrossPromoOverlay : public Behaviour {
  public:
    virtual void showVorelAds() = 0;
    virtual void requestVorelAds() = 0;
};

} // namespace candy
