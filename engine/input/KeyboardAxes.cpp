#include "engine/input/KeyboardAxes.hpp"

#include "engine/input/Input.hpp"
#include "engine/platform/Settings.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <map>

namespace candy {

KeyboardAxes::KeyboardAxes(World& world) : world_(world), bindings_(defaultBindings()) {}

std::vector<KeyAxisBinding> KeyboardAxes::defaultBindings() {
    return {
        {"Left", "Horizontal", -1}, {"Right", "Horizontal", 1}, {"A", "Horizontal", -1},
        {"D", "Horizontal", 1},     {"Down", "Vertical", -1},   {"Up", "Vertical", 1},
        {"S", "Vertical", -1},      {"W", "Vertical", 1},
    };
}

void KeyboardAxes::bind(const std::string& key, const std::string& axis, float value) {
    auto it = std::find_if(bindings_.begin(), bindings_.end(),
                           [&](const KeyAxisBinding& b) { return b.key == key && b.axis == axis; });
    if (value == 0) {
        if (it != bindings_.end()) bindings_.erase(it);
        return;
    }
    value = clampf(value, -1.0f, 1.0f);
    if (it != bindings_.end())
        it->value = value;
    else
        bindings_.push_back({key, axis, value});
}

bool KeyboardAxes::applySettings(const Settings& settings, std::string& error) {
    static constexpr std::string_view kPrefix = "input.keys.";
    bool ok = true;
    for (const auto& [key, value] : settings.values().items()) {
        if (key.compare(0, kPrefix.size(), kPrefix) != 0) continue;
        const std::string rest = key.substr(kPrefix.size());
        const auto dot = rest.find('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size() || !value.is_number()) {
            if (ok)
                error = fmt::format("Setting \"{}\" should be {}<Axis>.<Key> with a number", key, kPrefix);
            ok = false;
            continue;
        }
        bind(rest.substr(dot + 1), rest.substr(0, dot), value.get<float>());
    }
    return ok;
}

void KeyboardAxes::beginFrame() {
    Input& input = world_.input();
    // Sum per axis first, so that an axis whose keys are all up goes back to 0.
    std::map<std::string, float, std::less<>> sums;
    for (const KeyAxisBinding& b : bindings_) {
        float& sum = sums[b.axis];
        if (input.keyHeld(b.key)) sum += b.value;
    }
    for (const auto& [axis, sum] : sums)
        input.setAxis(axis, sum, Input::kKeyboard);
}

} // namespace candy
