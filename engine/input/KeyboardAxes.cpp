/*
 * Turns held keys into axis values. A table pairs keys with axes and amounts; beginFrame sums the
 * amounts of the held keys per axis and hands the sums to the world's Input under the keyboard's
 * own source. Table changes go through bind, for settings too, and end in indexAxes, which keeps
 * the per-frame lookup arrays in step with the table.
 */
#include "engine/input/KeyboardAxes.hpp"

#include "engine/core/Input.hpp"
#include "engine/core/Settings.hpp"

#include <algorithm>
#include <fmt/format.h>

namespace candy {

KeyboardAxes::KeyboardAxes(World& world) : world_(world), bindings_(defaultBindings()) {
    indexAxes();
}

void KeyboardAxes::indexAxes() {
    Input& input = world_.input();
    slotOf_.clear();
    axes_.clear();
    for (const KeyAxisBinding& b : bindings_) {
        const Input::AxisId id = input.axisId(b.axis);
        auto at = std::find(axes_.begin(), axes_.end(), id);
        // For a new axis the search ends at axes_.size(), just the index the push below gives it.
        // With the default table, the four Horizontal keys get slot 0 and the Vertical ones slot
        // 1.
        slotOf_.push_back(static_cast<size_t>(at - axes_.begin()));
        if (at == axes_.end()) axes_.push_back(id);
    }
    sums_.assign(axes_.size(), 0.0f);
    idle_ = false; // write the new table's axes at the next frame
}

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
        indexAxes();
        return;
    }
    value = clampf(value, -1.0f, 1.0f);
    if (it != bindings_.end())
        it->value = value;
    else
        bindings_.push_back({key, axis, value});
    indexAxes();
}

bool KeyboardAxes::applySettings(const Settings& settings, std::string& error) {
    static constexpr std::string_view kPrefix = "input.keys.";
    bool ok = true;
    for (const auto& [key, value] : settings.values().items()) {
        if (key.compare(0, kPrefix.size(), kPrefix) != 0) continue;
        const std::string rest = key.substr(kPrefix.size());
        // Splits at the first dot, so an axis name can't contain one but a key name can: "Boom.I"
        // gives axis "Boom" and key "I".
        const auto dot = rest.find('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size() || !value.is_number()) {
            // Only the first bad setting is reported; later valid ones are still bound.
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
    // With no key down, and the axes already given back, there is nothing to write.
    if (!input.anyKeyHeld() && idle_) return;
    // The frame in which the last key goes up still runs on, writing the zeros; the next one
    // returns early.
    idle_ = !input.anyKeyHeld();
    // Sum per axis first, so that an axis whose keys are all up goes back to 0.
    std::fill(sums_.begin(), sums_.end(), 0.0f);
    // Opposite keys cancel: Left and Right together give 0. Left and A together give -2, passed on
    // unclamped.
    for (size_t i = 0; i < bindings_.size(); ++i)
        if (input.keyHeld(bindings_[i].key)) sums_[slotOf_[i]] += bindings_[i].value;
    for (size_t a = 0; a < axes_.size(); ++a)
        input.setAxis(axes_[a], sums_[a], Input::kKeyboard);
}

} // namespace candy
