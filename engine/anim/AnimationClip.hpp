#pragma once
// Animation clips: keyframed tracks of node properties, each addressed by a child path relative
// to the animated node. A clip is an asset of its own ("AnimationClip", shared by many states
// and controllers) or written inline in a state of a controller.
//
//   {"length": 1, "loop": true, "tracks": [
//     {"path": "Arm", "property": "localEulerAngles", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.5, "v": [40,
//     0, 0]}]},
//     {"path": "Bubble", "property": "alpha", "keys": [{"t": 0, "v": 0}, {"t": 0.2, "v": 1}]},
//     {"path": "Glow", "component": "Light", "field": "intensity", "keys": [{"t": 0, "v": 2}]}]}
//
// "property" is localPosition, localEulerAngles (or localRotation), localScale, active, or one of
// the user-interface names alpha (CanvasGroup.alpha), color (Image.color), textColor
// (Text.color), anchoredPosition (RectLayout.anchoredPosition); "component" with "field" names any
// registered field that is a number, flag, vector or colour. Keys are linear between key times;
// flags and whole numbers step. A clip's length defaults to its last key time.

#include "engine/anim/PropertyBinding.hpp"
#include "engine/core/Asset.hpp"
#include "engine/scene/TypeInfo.hpp"

#include <string>
#include <vector>

namespace candy {

template <class T> class ClassBuilder;

// A key's value: a number, true or false, [x, y], [x, y, z], or a colour ([r, g, b, a] or "#rrggbb").
struct KeyValue {
    float v[4] = {0, 0, 0, 1};
    int size = 0;
};

struct ClipKey {
    float t = 0;
    KeyValue v;
    static void bind(ClassBuilder<ClipKey>& c);
};

struct ClipTrack {
    std::string path;
    std::string property;
    std::string component;
    std::string field;
    std::vector<ClipKey> keys;
    static void bind(ClassBuilder<ClipTrack>& c);

    // The property this track animates, or false with the reason.
    bool resolve(PropertyKey& out, std::string& whyNot) const;
};

struct ClipData {
    float length = 0; // seconds; 0 takes the last key's time
    bool loop = false;
    std::vector<ClipTrack> tracks;
    static void bind(ClassBuilder<ClipData>& c);

    // Checks every track against the property it names, sorts keys by time and fills in the
    // length. Reports the first problem through `ctx` at the track's JSON path.
    bool prepare(DecodeContext& ctx);
};

class AnimationClip : public Asset, public ClipData {
  public:
    static void bind(ClassBuilder<AnimationClip>& c);
    bool validate(DecodeContext& ctx) override { return prepare(ctx); }
};

// A state's clip: a reference to an AnimationClip asset ("#walk") or a clip written in place.
struct ClipSlot {
    Ref<AnimationClip> asset;
    ClipData inlineClip;
    bool hasInline = false;

    const ClipData* get() const { return hasInline ? &inlineClip : asset.get(); }
};

template <> struct TypeOf<KeyValue> { static const TypeInfo& get(); };
template <> struct TypeOf<ClipSlot> { static const TypeInfo& get(); };

} // namespace candy
