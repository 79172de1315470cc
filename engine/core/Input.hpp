#pragma once
// The on-screen input layer: named axes (-1 to 1), the pointer and named keys.
//
// Several sources may feed one axis (keyboard, an on-screen button, a play script); the axis
// reads their sum, clamped to [-1, 1]. Pointer and key edges are worked out once per frame.
//
// Axis names are interned: axisId(name) gives a small id once, and reads and writes by id (or by
// name, looked up without building a string) cost no allocation. Every source writes its axes at
// the start of the frame, before the physics steps (see ServiceOrder.hpp), so what the fixed
// updates read is this frame's input.

#include "engine/core/Math.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace candy {

class Input {
  public:
    using Source = std::uint64_t;
    using AxisId = std::uint32_t;
    static constexpr Source kKeyboard = 1;
    static constexpr Source kScript = 2;

    // The axis's id, made on first use.
    AxisId axisId(std::string_view name);
    const std::string& axisName(AxisId id) const { return axes_[id].name; }

    float axis(AxisId id) const;
    // By name: a name read again from the same place (a literal, a field) finds its id without
    // hashing, through a small table of recent reads that is checked against the axis's name.
    float axis(std::string_view name) const;
    void setAxis(AxisId id, float value, Source source = kScript);
    void setAxis(std::string_view name, float value, Source source = kScript) {
        setAxis(axisId(name), value, source);
    }
    void clearSource(Source source);
    // Whether any axis reads other than 0 this frame (a button held, a key, a script's feed).
    bool anyAxisHeld() const;

    // Pointer in screen pixels, origin top-left, y down.
    Vector2 pointerPosition() const { return pointer_; }
    bool pointerHeld() const { return held_; }
    bool pointerPressedThisFrame() const { return pressed_; }
    bool pointerReleasedThisFrame() const { return released_; }
    // What the platform (or a play script) reports; edges show at the next frame.
    void setPointer(Vector2 position, bool down);
    void movePointer(Vector2 position) { setPointer(position, wantDown_); }

    // Fingers on a touch screen besides the one that is the pointer, by the platform's finger
    // id: each may hold an on-screen control of its own (OnScreenControls), so that one hand
    // drives while the other works the boom. Only the controls see them. What the platform
    // reports shows at the next frame, as the pointer's does; a full-screen ad's block hides them.
    struct Finger {
        std::int64_t id = 0;
        Vector2 position;
        bool pressedThisFrame = false;
    };
    void setFinger(std::int64_t id, Vector2 position, bool down);
    const std::vector<Finger>& fingers() const { return fingers_; }

    // Something outside the game (a full-screen ad) covers the screen and takes the pointer: while
    // blocked the game reads it as up, with no edges, so neither the user interface nor 3D picking
    // sees it. A press held when the block begins or ends stays swallowed until it is released.
    void setPointerBlocked(bool blocked) { blocked_ = blocked; }
    bool pointerBlocked() const { return blocked_; }
    // The press edge as the platform reports it, blocked or not, for whatever holds the block.
    bool rawPointerPressedThisFrame() const { return rawPressed_; }

    void pressKey(std::string_view name); // held until released
    void releaseKey(std::string_view name);
    void tapKey(std::string_view name); // down for exactly one frame
    bool keyHeld(std::string_view name) const;
    bool keyPressedThisFrame(std::string_view name) const;
    // Takes this frame's press of a key for a layer over the game (a dialog that the back key
    // closes), which asks before the game's behaviours update: true if the key was pressed this
    // frame. After it, nothing else sees the press, and the key reads as not held until released.
    bool consumeKeyPress(std::string_view name);
    // Whether any key is held this frame.
    bool anyKeyHeld() const { return anyKeyHeld_; }

    // Whether the pointer is on the user interface (set by the UI event system each frame): 3D
    // picking leaves such touches to the buttons and pictures.
    bool pointerOverUi() const { return overUi_; }
    void setPointerOverUi(bool over) { overUi_ = over; }

    Vector2 screenSize() const { return screen_; }
    void setScreenSize(Vector2 size) { screen_ = size; }

    // Called by the world at the start of each frame.
    void beginFrame();

  private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    template <class V> using ByName = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;

    struct Feed {
        Source source;
        float value;
    };
    struct Axis {
        std::string name;
        std::vector<Feed> feeds;
    };
    ByName<AxisId> axisIds_;
    std::vector<Axis> axes_;
    // Recent reads by name: where the name's characters were and the id found (ids are never
    // taken back, and the name is compared before a kept id is used).
    struct NameRead {
        const char* chars = nullptr;
        AxisId id = 0;
    };
    static constexpr size_t kNameReads = 32;
    mutable NameRead nameReads_[kNameReads];
    Vector2 pointer_;
    bool wantDown_ = false, held_ = false, pressed_ = false, released_ = false;
    bool blocked_ = false, swallowed_ = false, rawHeld_ = false, rawPressed_ = false;
    std::vector<Finger> fingers_;
    std::vector<std::pair<Finger, bool>> fingersWanted_; // as reported, with down
    ByName<bool> keysWanted_;
    ByName<bool> keysHeld_;
    std::vector<std::string> keysPressed_;
    std::vector<std::string> taps_;
    std::vector<std::string> keysConsumed_; // pressed keys taken by consumeKeyPress, until released
    Vector2 screen_{1280, 720};
    bool overUi_ = false;
    bool anyKeyHeld_ = false;
};

} // namespace candy
