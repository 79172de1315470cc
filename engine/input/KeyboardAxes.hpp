#pragma once
// Keyboard bindings to the named input axes: each bound key, while held, adds its value to its
// axis (the keyboard's share of the axis, next to on-screen controls and play scripts).
//
// The table starts with the arrows and W, A, S, D on "Horizontal" and "Vertical"; machines that
// read other axes add their keys here. Settings extend or change it with dotted keys of the form
// "input.keys.<Axis>.<Key>": <value>, e.g. {"input": {"keys": {"Boom": {"I": 1, "K": -1}}}}; a
// value of 0 removes that key from the axis.

#include "engine/core/Input.hpp"
#include "engine/core/World.hpp"

#include <string>
#include <vector>

namespace candy {

class Settings;

struct KeyAxisBinding {
    std::string key;  // as the window names keys: "Left", "W", "Space", ...
    std::string axis; // "Horizontal"
    float value = 0;  // what holding the key adds, -1 to 1
};

class KeyboardAxes : public WorldService {
  public:
    explicit KeyboardAxes(World& world);

    static std::vector<KeyAxisBinding> defaultBindings();
    const std::vector<KeyAxisBinding>& bindings() const { return bindings_; }
    // Adds a binding, or changes the value of the key's binding on that axis; 0 removes it.
    void bind(const std::string& key, const std::string& axis, float value);
    // Applies every "input.keys.<Axis>.<Key>" setting; false (and `error`, keeping the valid
    // ones) for a value that is not a number.
    bool applySettings(const Settings& settings, std::string& error);

    // Writes every bound axis from the keys held this frame.
    void beginFrame() override;

  private:
    // Interns the axes of the bindings, so that a frame builds no names and allocates nothing.
    void indexAxes();

    World& world_;
    std::vector<KeyAxisBinding> bindings_;
    std::vector<size_t> slotOf_;      // per binding: its axis in axes_
    std::vector<Input::AxisId> axes_; // every bound axis once, in the order first bound
    std::vector<float> sums_;         // per axis, this frame
    bool idle_ = false;               // no key down last frame, and the axes read 0 from it
};

} // namespace candy
