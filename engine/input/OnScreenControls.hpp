#pragma once
// The on-screen controls' part of the frame's input, taken at the start of the frame after the
// user interface has laid itself out and before the physics steps: a control whose press is over
// (the pointer let go, or a full-screen ad took it) lets go, held ones follow the pointer, and a
// press that lands on a control presses it, as the user interface will tell it later in the frame.

#include "engine/core/World.hpp"

#include <cstdint>
#include <vector>

namespace candy {

class OnScreenControl;

class OnScreenControls : public WorldService {
  public:
    explicit OnScreenControls(World& world) : world_(world) {}

    // A control held by the pointer (OnScreenControl::kPointer) or by another finger.
    void hold(OnScreenControl* control, std::int64_t finger);
    void letGo(const OnScreenControl* control);
    size_t heldCount() const { return held_.size(); }

    void beginFrame() override;

  private:
    struct Held {
        Ref<OnScreenControl> control;
        std::int64_t finger;
    };
    // Presses the controls that the user interface would give a press at `at` to.
    void pressAt(Vector2 at, std::int64_t finger);

    World& world_;
    std::vector<Held> held_;
    std::vector<Held> pass_; // reused each frame
};

} // namespace candy
