#pragma once
// Shows the donut shop's station arrows in every service, not only the first: while the shop
// waits for a station (the register once a customer stands at it), that station's arrow is up,
// and a wait that begins in a later service brings the notification panel in to say the step,
// as the first service does. Arrows it showed itself it takes down once their step is done;
// the director's own showing and hiding in the first service are left as they are.
//
// A customer who came in during the service before finds the panel still naming that service's
// last step; when the shop turns to that customer, the guide puts back the line the director
// wrote when the customer came to the register, so that the panel never says a step that is over.

#include "engine/core/Behaviour.hpp"
#include "story/DonutProcess.hpp"

#include <array>
#include <string>

namespace candy {

template <class T> class ClassBuilder;
class LD8;

class StationGuide : public Behaviour {
  public:
    Ref<LD8> ld;

    static void bind(ClassBuilder<StationGuide>& c);
    void onLateUpdate() override;

  private:
    static constexpr int kNone = -1;
    int waitingFor_ = kNone; // the step whose station the shop waits for, or kNone
    bool ordering_ = false;
    std::string orderLine_; // what the panel said when the waiting customer came to the register
    std::array<bool, 5> shownByGuide_{};
};

} // namespace candy
