#pragma once
// The Animator component: runs an AnimatorController's state machine on its node. Game code sets
// parameters by name; the machine moves between states, plays their clips onto the node's
// properties and walks the node forward where a state says so. Animators advance in the animate
// phase of the frame, on scaled time unless set to unscaled.
//
//   auto* anim = node.getComponent<Animator>();
//   anim->setFloat("Speed_f", 1.5f);
//   anim->setTrigger("show");
//   if (anim->currentStateInfo(0).normalizedTime > 1.0f && !anim->isInTransition(0)) ...
//
// A parameter the controller does not have is ignored: setting it does nothing, reading it gives
// 0 or false. So is a flag set on a number parameter or a number on a flag (Float and Int take
// each other's values). Parameters are bound lazily, so they may be set before the animator's
// first frame. Every property that any clip of the controller animates is written each frame; a
// state that does not animate one puts back the value it had when the animator first ran (so a
// walking state's clip must leave its own node's position alone).

#include "engine/anim/AnimatorController.hpp"
#include "engine/anim/PropertyBinding.hpp"
#include "engine/core/Behaviour.hpp"

#include <memory>
#include <string>
#include <vector>

namespace candy {

struct Clock;

struct AnimatorStateInfo {
    std::string name;         // empty when the layer plays nothing
    float normalizedTime = 0; // seconds in the state ÷ clip length: above 1 once played through
    float length = 0;         // clip length in seconds (an empty state counts as one second)
    bool loop = false;
    bool isName(std::string_view n) const { return name == n; }
};

class Animator : public Behaviour {
  public:
    Ref<AnimatorController> controller;
    float speed = 1;           // playback rate of the whole machine, walking included
    bool unscaledTime = false; // advance on real time (keeps running while the game is paused)

    static void bind(ClassBuilder<Animator>& c);
    void onEnable() override;
    void onDisable() override;

    // --- Parameters (unknown names and mismatched types are ignored) ---
    void setFloat(const std::string& name, float value);
    void setInt(const std::string& name, int value);
    void setBool(const std::string& name, bool value);
    // A trigger stays set until a transition that tests it fires.
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    float getFloat(const std::string& name) const;
    int getInt(const std::string& name) const;
    bool getBool(const std::string& name) const; // bools and triggers
    bool hasParameter(const std::string& name) const;

    // --- State ---
    // The state being played; during a transition, the one being left.
    AnimatorStateInfo currentStateInfo(int layer = 0) const;
    // The state being blended to; empty outside a transition.
    AnimatorStateInfo nextStateInfo(int layer = 0) const;
    bool isInTransition(int layer = 0) const;
    std::string currentStateName(int layer = 0) const { return currentStateInfo(layer).name; }
    int layerCount() const;
    // Jumps to a state at once, leaving any transition; unknown names are ignored.
    void play(const std::string& state, int layer);
    void play(const std::string& state);

    // Advances the machine by `dt` seconds of its own time (frame time × speed) and applies it.
    // The Animators service calls this every frame; tests may call it directly.
    void advance(float dt);
    void tick(const Clock& clock);

  private:
    friend class Animators;
    struct LayerRun {
        int state = -1;
        float time = 0; // seconds in `state`
        int next = -1;  // state being blended to, or -1
        float nextTime = 0;
        float blend = 0; // seconds into the blend
        float blendDuration = 0;
        // The state and parameter values for which no transition could fire, when last asked.
        int quietState = -1;
        unsigned quietValues = 0;
    };

    bool ensurePlan() const;
    int parameterIndex(const std::string& name, bool flag) const;
    void setValue(size_t i, float value);
    void stepLayer(size_t layer, float dt);
    bool canFire(const AnimPlan::Transition& t, size_t layer, const LayerRun& run) const;
    void fire(const AnimPlan::Transition& t, LayerRun& run);
    void bindTargets();
    void applyPose();
    void composePose();
    bool walk(float dt); // false when nothing walks
    // Resting: no layer blending or waiting for an exit time, none that a transition could leave
    // with the parameters as they are, every clip showing the same pose at any later time, and
    // nothing walking. Until a parameter changes or a state is played, a frame then only counts
    // the layers' time and writes the pose as a held one.
    bool rests() const;
    void advanceResting(float dt);
    mutable bool resting_ = false; // reset when the plan is bound again
    unsigned restingValues_ = 0;   // valuesVersion_ when the machine came to rest
    AnimatorStateInfo infoOf(size_t layer, int state, float time) const;
    float blendWeight(const LayerRun& run) const;

    // Bound lazily on first use from the controller's plan, so const readers may bind too.
    mutable std::shared_ptr<const AnimPlan> plan_;
    mutable Ref<AnimatorController> boundController_;
    mutable unsigned boundRevision_ = 0;
    mutable std::vector<float> values_;
    mutable unsigned valuesVersion_ = 0; // goes up whenever a parameter value changes
    mutable std::vector<LayerRun> layers_;

    mutable bool targetsBound_ = false; // properties are found on the first frame that runs
    std::vector<PropertyBinding> bindings_;
    std::vector<float> defaults_, pose_, layerPose_, nextPose_; // four floats per property
    // What pose_ was sampled from, per layer: when the same again, pose_ holds already.
    struct Sampled {
        int state = -1;
        float clipTime = 0;
        bool blending = false;
    };
    std::vector<Sampled> sampled_;
    bool poseKept_ = false;
    bool poseStillHolds();
    // The pose as last written in full: each node that transform bindings write (by the first
    // of them) with its local version after the writes. While the pose holds and no such node
    // moved since, writing the transforms again would change nothing, so only the plain fields
    // are written. The nodes are watched: while no watched node moved and the tree is the same
    // (no node gone), none of them needs looking at. Left out for machines whose writes run
    // code (activity, fields with setters) or write one node property twice.
    struct Written {
        size_t binding = 0;
        std::uint64_t version = 0;
    };
    std::vector<Written> written_;
    std::vector<size_t> plainFields_;
    bool rewritable_ = false;  // the writes may be left out as above
    bool writtenKept_ = false; // written_ holds the versions after the last full write
    // The world's watched changes and tree version when written_ was last found to hold.
    std::uint64_t heldWatched_ = 0, heldTree_ = 0;
    void writePose();
    void writePlainFields();
    bool writtenPoseHolds();
    void noteHeld();
    size_t slot_ = SIZE_MAX; // place in the Animators service
};

} // namespace candy
