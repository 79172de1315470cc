#pragma once
// Chooses which machine the player works: the chosen machine's controls run and its on-screen
// controls show, every other machine stands still with its controls hidden, and the main
// camera moves to the chosen machine's viewpoint, or, with a chase camera, follows the machine. A machine
// whose turn has come can be beckoned: its picture swells and shrinks until it is chosen.

#include "engine/core/Behaviour.hpp"

#include <vector>

namespace candy {

template <class T> class ClassBuilder;

struct PickableMachine {
    Ref<Node> machine;  // the machine's root
    Ref<Node> controls; // its on-screen controls
    Ref<Node> view;     // where the camera looks from
    Ref<Node> picture;  // its picture button, which pulses while it is beckoned
    static void bind(ClassBuilder<PickableMachine>& c);
};

class FollowCamera;

class MachinePicker : public Behaviour {
  public:
    std::vector<PickableMachine> machines;
    // Follows the chosen machine, with the offset of the same index in its `offsets`; the
    // machines' views are then not used.
    Ref<FollowCamera> follow;
    int selected = 0;
    int beckoned = -1;   // the machine whose picture pulses; -1: none
    float pulse = 0.15f; // how much the beckoning picture swells

    static void bind(ClassBuilder<MachinePicker>& c);
    void onStart() override;
    void onUpdate() override;
    void Select(int index);
    // Makes the machine's picture pulse until that machine is chosen (-1 stops any pulse).
    void Beckon(int index);
    void Home(); // back to the main menu

  private:
    static void setWorking(Node& machine, bool on);
    Node* picture(int index) const;
    void stillPicture();

    Vector3 pictureRest_{1, 1, 1};
    float phase_ = 0;
};

} // namespace candy
