#pragma once
// Two buttons that exercise the cross-promotion overlay: show it now, or fetch its feed again.
// The overlay is looked up among the active objects of the loaded scenes at each press.

#include "engine/core/Behaviour.hpp"

namespace candy {

template <class T> class ClassBuilder;
class CrossPromoOverlay;

class TestPromo : public Behaviour {
  public:
    void btnVorelShowAds();
    void btnVorelRequestAds();

    static void bind(ClassBuilder<TestPromo>& c);

  private:
    CrossPromoOverlay* overlay();
};

} // namespace candy
