#pragma once
// Chooses which machine the player works: the chosen machine's controls run and its on-screen
// controls show, every other machine stands still with its controls hidden, and the main
// camera moves to the chosen machine's viewpoint.

#include "engine/core/Behaviour.hpp"

#include <vector>

namespace candy {

template <class T> class ClassBuilder;

struct PickableMachine {
    Ref<Node> machine;  // the machine's root
    Ref<Node> controls; // its on-screen controls
    Ref<Node> view;     // where the camera looks from
    static void bind(ClassBuilder<PickableMachine>& c);
};

class MachinePicker : public Behaviour {
  public:
    std::vector<PickableMachine> machines;
    int selected = 0;

    static void bind(ClassBuilder<MachinePicker>& c);
    void onStart() override;
    void Select(int index);
    void Home(); // back to the main menu

  private:
    static void setWorking(Node& machine, bool on);
};

} // namespace candy
