#pragma once
// Animation state machines as level data. An AnimatorController asset is declared once in a
// scene file's "assets" and shared by every Animator that names it:
//
//   {"id": "customer", "class": "AnimatorController", "fields": {
//     "parameters": [{"name": "Speed_f", "type": "Float"}, {"name": "isWaving", "type": "Bool"},
//                    {"name": "show", "type": "Trigger"}],
//     "layers": [{"name": "Base", "entry": "Idle",
//       "states": [{"name": "Idle", "clip": "#idle"},
//                  {"name": "Walk", "clip": "#walk", "moveParameter": "Speed_f", "moveFactor": 1.5},
//                  {"name": "Wave", "clip": {"length": 1, "loop": true, "tracks": [...]}}],
//       "transitions": [
//         {"from": "Idle", "to": "Walk", "duration": 0.2,
//          "conditions": [{"parameter": "Speed_f", "mode": "Greater", "threshold": 0.01}]},
//         {"from": "*", "to": "Wave", "conditions": [{"parameter": "isWaving", "mode": "If"}]},
//         {"from": "Wave", "to": "Idle", "hasExitTime": true, "exitTime": 1}]}]}}
//
// "from": "*" is any state. A transition fires when its exit time has come (if it has one) and
// every condition holds; it consumes the triggers it tested and blends over "duration" seconds.

#include "engine/anim/AnimationClip.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace candy {

enum class AnimParameterType { Float, Int, Bool, Trigger };
enum class AnimConditionMode { Greater, Less, Equals, NotEqual, If, IfNot };

struct AnimParameter {
    std::string name;
    AnimParameterType type = AnimParameterType::Float;
    KeyValue defaultValue; // a number, or true or false; 0 when left out
    static void bind(ClassBuilder<AnimParameter>& c);
};

struct AnimCondition {
    std::string parameter;
    AnimConditionMode mode = AnimConditionMode::If;
    float threshold = 0;
    static void bind(ClassBuilder<AnimCondition>& c);
};

struct AnimTransition {
    std::string from; // a state of the layer, or "*" for any state
    std::string to;
    std::vector<AnimCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1; // normalised time of the source state from which the transition may fire
    float duration = 0; // seconds of blending
    bool canTransitionToSelf = false; // for "*": may restart the state it is already in
    static void bind(ClassBuilder<AnimTransition>& c);
};

struct AnimState {
    std::string name;
    ClipSlot clip;   // null: an empty state that counts as one second long
    float speed = 1; // playback rate of the clip
    // Walking: the node moves along its own forward axis at parameter × factor units per second.
    std::string moveParameter;
    float moveFactor = 1;
    static void bind(ClassBuilder<AnimState>& c);
};

struct AnimLayer {
    std::string name;
    float weight = 1;  // layers after the first blend over the ones before by this much
    std::string entry; // empty: the first state
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    static void bind(ClassBuilder<AnimLayer>& c);
};

// The compiled machine that animators run: names resolved to indices, clips copied in, every
// animated property listed once. Immutable once built, so animators may keep it.
struct AnimPlan {
    struct Track {
        int property = 0;
        std::vector<float> times;
        std::vector<float> values; // shape.size floats per key
    };
    struct Clip {
        float length = 0;
        bool loop = false;
        std::vector<Track> tracks;
        // Every track has one key (the clip gives the same pose at any time), and the latest key
        // time of any track (past it, every track gives its last key).
        bool steady = true;
        float lastKey = 0;
        // Length for normalised time: an empty or zero-length clip counts as one second.
        float duration() const { return length > 0 ? length : 1.0f; }
    };
    struct Condition {
        int parameter = 0;
        AnimConditionMode mode = AnimConditionMode::If;
        float threshold = 0;
    };
    struct Transition {
        int from = -1; // -1: any state
        int to = 0;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1;
        float duration = 0;
        bool canTransitionToSelf = false;
    };
    struct State {
        std::string name;
        Clip clip;
        float speed = 1;
        int moveParameter = -1;
        float moveFactor = 1;
    };
    struct Layer {
        std::string name;
        float weight = 1;
        int entry = -1; // -1: the layer has no states
        std::vector<State> states;
        std::vector<Transition> anyState;
        std::vector<std::vector<Transition>> fromState; // by source state
        // By state: a transition that may leave it (its own or any state's) waits for an exit
        // time, so whether one fires depends on the time in the state, not only on parameters.
        std::vector<char> timedFrom;
    };
    struct Parameter {
        std::string name;
        AnimParameterType type = AnimParameterType::Float;
        float defaultValue = 0;
    };

    std::vector<Parameter> parameters;
    std::vector<PropertyKey> properties;
    std::vector<PropertyShape> shapes; // beside properties
    std::vector<Layer> layers;

    int parameterIndex(std::string_view name) const;
    // The track's value at `time` (seconds into the clip) into `out`.
    void sample(const Track& track, float time, float* out) const;
};

class AnimatorController : public Asset {
  public:
    std::vector<AnimParameter> parameters;
    std::vector<AnimLayer> layers;

    static void bind(ClassBuilder<AnimatorController>& c);
    // Refuses states, parameters and transitions that do not fit together.
    bool validate(DecodeContext& ctx) override;
    // The compiled machine, built on first use after the fields were last set.
    std::shared_ptr<const AnimPlan> plan();
    // Changes whenever the fields are set again (a scene reloaded), so animators can rebind.
    unsigned revision() const { return revision_; }

  private:
    std::shared_ptr<const AnimPlan> build() const;
    std::shared_ptr<const AnimPlan> plan_;
    unsigned revision_ = 0;
};

} // namespace candy
