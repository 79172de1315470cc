#pragma once
// The kit's demonstration panel: buttons that call the ad facade (a sequence, the native view)
// and the analytics calls, a click counter, and a reload of the scene (also on the escape key).
// Every ad call goes through VorelSdk::Instance and is skipped when there is no facade.

#include "engine/core/Behaviour.hpp"
#include "engine/ui/Text.hpp"

namespace candy {

template <class T> class ClassBuilder;

class Sample : public Behaviour {
  public:
    // --- level data ---
    Ref<Text> text;        // shows the click counter
    Ref<Text> txtRewarded; // shows money
    Ref<Node> pnDone;      // the confirmation panel shown after a click

    // --- state ---
    int count = 0; // clicks on the main button
    int money = 0; // nothing changes it

    void ButtonClick();
    void resetDone();
    void btnReward();
    void btnShowNative();
    void btnHideNative();
    void btnOpenStore();
    void btnReloadScene();

    void onStart() override;
    void onUpdate() override;
    static void bind(ClassBuilder<Sample>& c);
};

} // namespace candy
