/*
 * Gathers what devices and scripts report and turns it into a steady state for each frame.
 * Pointer, key and finger calls only record what is wanted; beginFrame compares that with the
 * previous frame to find presses and releases, so it has to run once per frame before the game
 * reads them. Axes skip that step: setAxis takes effect at once, and reading an axis sums its
 * sources. Blocking cuts off the pointer and fingers, not keys or axes.
 */
#include "engine/core/Input.hpp"

#include <algorithm>

namespace candy {

// Finds or creates the axis. The id is its index in axes_, so entries must keep their places.
Input::AxisId Input::axisId(std::string_view name) {
    if (auto it = axisIds_.find(name); it != axisIds_.end()) return it->second;
    const auto id = static_cast<AxisId>(axes_.size());
    axes_.push_back({std::string(name), {}});
    axisIds_.emplace(std::string(name), id);
    return id;
}

float Input::axis(AxisId id) const {
    if (id >= axes_.size()) return 0;
    float sum = 0;
    for (const Feed& f : axes_[id].feeds)
        sum += f.value;
    // Sources add up before the clamp: 1 from one and 0.5 from another read as 1, while 1 and -1
    // cancel to 0.
    return clampf(sum, -1.0f, 1.0f);
}

float Input::axis(std::string_view name) const {
    // A small cache indexed by the address of the name's characters, which suits string literals
    // read every frame. The address alone proves nothing, since a buffer can be reused for other
    // text, so a hit also compares the name itself.
    const auto at = reinterpret_cast<std::uintptr_t>(name.data());
    NameRead& read = nameReads_[(at ^ (at >> 5) ^ (at >> 11)) % kNameReads];
    if (read.chars == name.data() && read.id < axes_.size() && axes_[read.id].name == name)
        return axis(read.id);
    auto it = axisIds_.find(name);
    // Unknown names are not cached, so an axis created later is found on the next read.
    if (it == axisIds_.end()) return 0;
    read = {name.data(), it->second};
    return axis(it->second);
}

void Input::setAxis(AxisId id, float value, Source source) {
    if (id >= axes_.size()) return;
    auto& feeds = axes_[id].feeds;
    value = clampf(value, -1.0f, 1.0f);
    for (Feed& f : feeds) {
        if (f.source == source) {
            f.value = value;
            return;
        }
    }
    feeds.push_back({source, value});
}

bool Input::anyAxisHeld() const {
    for (AxisId id = 0; id < axes_.size(); ++id)
        if (axis(id) != 0) return true;
    return false;
}

void Input::clearSource(Source source) {
    for (Axis& a : axes_)
        std::erase_if(a.feeds, [&](const Feed& f) { return f.source == source; });
}

void Input::setPointer(Vector2 position, bool down) {
    pointer_ = position;
    wantDown_ = down;
}

void Input::pressKey(std::string_view name) {
    keysWanted_[std::string(name)] = true;
}
void Input::releaseKey(std::string_view name) {
    keysWanted_[std::string(name)] = false;
}
void Input::tapKey(std::string_view name) {
    taps_.emplace_back(name);
}

bool Input::keyHeld(std::string_view name) const {
    auto it = keysHeld_.find(name);
    return it != keysHeld_.end() && it->second &&
           std::find(keysConsumed_.begin(), keysConsumed_.end(), name) == keysConsumed_.end();
}

bool Input::keyPressedThisFrame(std::string_view name) const {
    return std::find(keysPressed_.begin(), keysPressed_.end(), name) != keysPressed_.end();
}

bool Input::consumeKeyPress(std::string_view name) {
    if (!keyPressedThisFrame(name)) return false;
    // Removes every copy: a key both pressed and tapped in one frame is listed twice.
    std::erase(keysPressed_, name);
    // From here keyHeld reports false too, until beginFrame sees the key released or pressed anew.
    keysConsumed_.emplace_back(name);
    return true;
}

void Input::setFinger(std::int64_t id, Vector2 position, bool down) {
    for (auto& [finger, wantDown] : fingersWanted_)
        if (finger.id == id) {
            finger.position = position;
            wantDown = down;
            return;
        }
    fingersWanted_.push_back({Finger{id, position, false}, down});
}

void Input::beginFrame() {
    for (auto& f : fingers_)
        f.pressedThisFrame = false;
    for (auto& [wanted, down] : fingersWanted_) {
        const std::int64_t id = wanted.id;
        auto held =
            std::find_if(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; });
        if (!down) {
            if (held != fingers_.end()) fingers_.erase(held);
        } else if (held != fingers_.end()) {
            held->position = wanted.position;
        } else if (!blocked_) {
            fingers_.push_back({wanted.id, wanted.position, true});
        }
    }
    // Lifted fingers are dropped only now, after the loop above has removed them from fingers_.
    std::erase_if(fingersWanted_, [](const auto& w) { return !w.second; });
    if (blocked_) fingers_.clear();
    // Edges are worked out before the held state is overwritten. The raw pair follows the device
    // even while the game is blocked.
    rawPressed_ = wantDown_ && !rawHeld_;
    rawHeld_ = wantDown_;
    // If a block begins and ends while the pointer stays down, swallowed_ remains true until the
    // frame that sees it lifted; the next press then counts as usual.
    if (blocked_ || swallowed_) {
        // The press that the block cut off never reaches the game: no release edge, no click.
        swallowed_ = wantDown_;
        pressed_ = released_ = held_ = false;
    } else {
        pressed_ = wantDown_ && !held_;
        released_ = !wantDown_ && held_;
        held_ = wantDown_;
    }
    keysPressed_.clear();
    anyKeyHeld_ = false;
    for (auto& [name, want] : keysWanted_) {
        bool& held = keysHeld_[name];
        if (want && !held) keysPressed_.push_back(name);
        held = want;
        anyKeyHeld_ = anyKeyHeld_ || want;
    }
    for (auto& t : taps_) {
        keysPressed_.push_back(t);
        // A tap reports a press but leaves the key held only if pressKey also wants it down, so a
        // lone tap reads as pressed and not held.
        keysHeld_[t] = keysWanted_[t];
        anyKeyHeld_ = anyKeyHeld_ || keysHeld_[t];
    }
    taps_.clear();
    // A taken key is free again once released, or pressed anew (a tap).
    std::erase_if(keysConsumed_, [&](const std::string& name) {
        auto it = keysHeld_.find(name);
        return it == keysHeld_.end() || !it->second || keyPressedThisFrame(name);
    });
}

} // namespace candy
