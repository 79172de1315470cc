/*
 * Plays an AnimatorController on a node: parameters drive one state machine per layer, and the
 * states' clips are mixed into one pose that is written to the bound properties. An enabled
 * Animator is registered with the world's Animators service, and tick leads to advance, which
 * steps the layers, applies the pose and then walks the node. The plan is fetched on demand by
 * ensurePlan, so parameters can be set before the first frame. The counter valuesVersion_ links
 * the parts: a changed parameter moves it on, which ends the shortcuts for quiet layers and
 * resting machines. Further shortcuts skip sampling or writing while the pose and the nodes stay
 * as they were.
 */
#include "engine/anim/Animator.hpp"

#include "engine/anim/Animators.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"

#include <cmath>
#include <cstring>
#include <fmt/format.h>

namespace candy {

namespace {

// Frame times add up in floats; a blend or exit time this close counts as reached.
constexpr float kTimeEpsilon = 1e-5f;

// A property setter that refuses by returning an error text and leaves the Animator unchanged.
template <class V> std::function<std::string(Animator&, const V&)> readOnly() {
    return [](Animator&, const V&) { return std::string("is read only"); };
}

} // namespace

void Animator::bind(ClassBuilder<Animator>& c) {
    c.field("controller", &Animator::controller);
    c.field("speed", &Animator::speed);
    c.field("unscaledTime", &Animator::unscaledTime);
    c.op("SetTrigger", &Animator::setTrigger, {"name"});
    c.op("ResetTrigger", &Animator::resetTrigger, {"name"});
    c.op("SetBool", &Animator::setBool, {"name", "value"});
    c.op("SetFloat", &Animator::setFloat, {"name", "value"});
    c.op("SetInteger", &Animator::setInt, {"name", "value"});
    c.op("GetBool", &Animator::getBool, {"name"});
    c.op("GetFloat", &Animator::getFloat, {"name"});
    c.op("GetInteger", &Animator::getInt, {"name"});
    c.op("Play", static_cast<void (Animator::*)(const std::string&)>(&Animator::play), {"state"});
    // Layer 0, for play scripts: "@Animator.stateName", "@Animator.normalizedTime".
    c.property<std::string>(
        "stateName", [](const Animator& a) { return a.currentStateName(0); }, readOnly<std::string>());
    c.property<float>(
        "normalizedTime", [](const Animator& a) { return a.currentStateInfo(0).normalizedTime; },
        readOnly<float>());
    c.property<bool>(
        "inTransition", [](const Animator& a) { return a.isInTransition(0); }, readOnly<bool>());
}

void Animator::onEnable() {
    world().service<Animators>().add(*this);
}

void Animator::onDisable() {
    if (auto* s = world().findService<Animators>()) s->remove(*this);
}

void Animator::tick(const Clock& clock) {
    // A speed of zero or below gives a step that advance ignores, so the machine stands still and
    // does not play backwards.
    advance((unscaledTime ? clock.unscaledDeltaTime : clock.deltaTime) * speed);
}

// --- Binding ---

bool Animator::ensurePlan() const {
    // Compares the controller and its revision with those last seen, which is cheap enough for the
    // setters and getters to call each time. On a difference the run starts over: parameters
    // return to their defaults and layers to their entry states.
    AnimatorController* c = controller.get();
    if (c == boundController_.get() && (!c || c->revision() == boundRevision_)) return plan_ != nullptr;
    boundController_ = c;
    boundRevision_ = c ? c->revision() : 0;
    plan_ = c ? c->plan() : nullptr;
    values_.clear();
    // Counts on and is not reset, so quiet and resting marks made under the old plan cannot match
    // the new values.
    ++valuesVersion_;
    layers_.clear();
    // Binding waits for the next advance with time to play, so setting a parameter or asking for a
    // state does not touch nodes.
    targetsBound_ = false;
    resting_ = false;
    if (!plan_) return false;
    for (const auto& p : plan_->parameters)
        values_.push_back(p.defaultValue);
    for (const auto& l : plan_->layers) {
        LayerRun run;
        run.state = l.entry;
        layers_.push_back(run);
    }
    return true;
}

// Connects the plan's properties to nodes and reads their present values as defaults, to which a
// property returns when no playing state has a track for it. The buffers hold four floats per
// property: property 3 uses floats 12 to 15.
void Animator::bindTargets() {
    targetsBound_ = true;
    poseKept_ = false;
    const size_t n = plan_->properties.size();
    bindings_.assign(n, PropertyBinding());
    defaults_.assign(n * 4, 0.0f);
    pose_.assign(n * 4, 0.0f);
    layerPose_.assign(n * 4, 0.0f);
    nextPose_.assign(n * 4, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        const PropertyKey& key = plan_->properties[i];
        if (!bindings_[i].bind(node(), key)) {
            std::string what = key.property == AnimProperty::Field ? key.component + "." + key.field
                                                                   : std::string("transform");
            logError(fmt::format("Animator on {}: nothing to animate at \"{}\" ({})", node().path(), key.path,
                                 what));
            // The empty binding keeps its place, so that indices still match the plan; the write
            // loops pass over it.
            continue;
        }
        bindings_[i].read(&defaults_[i * 4]);
    }
    written_.clear();
    plainFields_.clear();
    writtenKept_ = false;
    rewritable_ = true;
    // Sorts the bindings by how a later change to them can be noticed. Plain fields have no
    // version to compare and are written again each frame; for the others the node's local version
    // is watched.
    for (size_t i = 0; i < n; ++i) {
        const PropertyBinding& b = bindings_[i];
        if (!b.target()) continue; // never written
        if (b.writesPlainField()) {
            plainFields_.push_back(i);
            continue;
        }
        // Skipping writes relies on node versions. A target that is neither a plain field nor a
        // transform rules that out for the whole Animator, as do two bindings to the same property
        // of one node below.
        if (!b.writesTransform()) rewritable_ = false;
        bool nodeSeen = false;
        for (size_t j = 0; j < i; ++j) {
            const PropertyBinding& o = bindings_[j];
            if (o.target() != b.target() || o.writesPlainField()) continue;
            nodeSeen = true;
            if (o.property() == b.property()) rewritable_ = false;
        }
        if (!nodeSeen) written_.push_back({i, 0}); // one entry per node
        b.target()->watchLocalChanges();
    }
}

// With flag set this finds Bool and Trigger parameters, otherwise Float and Int. An unknown name
// or the wrong kind gives -1, so such a set does nothing and such a get returns 0 or false.
int Animator::parameterIndex(const std::string& name, bool flag) const {
    if (!ensurePlan()) return -1;
    int i = plan_->parameterIndex(name);
    if (i < 0) return -1;
    AnimParameterType t = plan_->parameters[static_cast<size_t>(i)].type;
    bool isFlag = t == AnimParameterType::Bool || t == AnimParameterType::Trigger;
    return isFlag == flag ? i : -1;
}

int Animator::layerCount() const {
    return ensurePlan() ? static_cast<int>(layers_.size()) : 0;
}

// --- Parameters ---

void Animator::setValue(size_t i, float value) {
    // Compares bits, not numbers: storing the same NaN again is no change, while going from 0 to
    // -0 is one. An unchanged value must not raise the version, or a resting machine would wake
    // for nothing.
    if (std::memcmp(&values_[i], &value, sizeof value) == 0) return;
    values_[i] = value;
    ++valuesVersion_;
}

void Animator::setFloat(const std::string& name, float value) {
    int i = parameterIndex(name, false);
    if (i < 0) return;
    bool isInt = plan_->parameters[static_cast<size_t>(i)].type == AnimParameterType::Int;
    // Int parameters are kept as floats, cut towards zero: 2.7 becomes 2 and -2.7 becomes -2.
    setValue(static_cast<size_t>(i), isInt ? std::trunc(value) : value);
}

void Animator::setInt(const std::string& name, int value) {
    int i = parameterIndex(name, false);
    if (i >= 0) setValue(static_cast<size_t>(i), static_cast<float>(value));
}

void Animator::setBool(const std::string& name, bool value) {
    int i = parameterIndex(name, true);
    if (i >= 0) setValue(static_cast<size_t>(i), value ? 1.0f : 0.0f);
}

void Animator::setTrigger(const std::string& name) {
    // Triggers and Bools are stored alike. The difference lies in fire, which clears a Trigger
    // that its transition used and leaves a Bool set.
    setBool(name, true);
}

void Animator::resetTrigger(const std::string& name) {
    setBool(name, false);
}

float Animator::getFloat(const std::string& name) const {
    int i = parameterIndex(name, false);
    return i < 0 ? 0.0f : values_[static_cast<size_t>(i)];
}

int Animator::getInt(const std::string& name) const {
    return static_cast<int>(getFloat(name));
}

bool Animator::getBool(const std::string& name) const {
    int i = parameterIndex(name, true);
    return i >= 0 && values_[static_cast<size_t>(i)] != 0.0f;
}

bool Animator::hasParameter(const std::string& name) const {
    return ensurePlan() && plan_->parameterIndex(name) >= 0;
}

// --- State ---

AnimatorStateInfo Animator::infoOf(size_t layer, int state, float time) const {
    AnimatorStateInfo info;
    if (state < 0) return info;
    const AnimPlan::State& st = plan_->layers[layer].states[static_cast<size_t>(state)];
    info.name = st.name;
    info.length = st.clip.duration();
    info.loop = st.clip.loop;
    // Time is not wrapped for loops, so 5 seconds into a clip with a duration of 2 reads 2.5: two
    // full passes and a half.
    info.normalizedTime = time / info.length;
    return info;
}

AnimatorStateInfo Animator::currentStateInfo(int layer) const {
    if (!ensurePlan() || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return {};
    const LayerRun& run = layers_[static_cast<size_t>(layer)];
    return infoOf(static_cast<size_t>(layer), run.state, run.time);
}

AnimatorStateInfo Animator::nextStateInfo(int layer) const {
    if (!ensurePlan() || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return {};
    const LayerRun& run = layers_[static_cast<size_t>(layer)];
    return infoOf(static_cast<size_t>(layer), run.next, run.nextTime);
}

bool Animator::isInTransition(int layer) const {
    if (!ensurePlan() || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return false;
    return layers_[static_cast<size_t>(layer)].next >= 0;
}

void Animator::play(const std::string& state) {
    play(state, 0);
}

void Animator::play(const std::string& state, int layer) {
    if (!ensurePlan() || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return;
    const auto& states = plan_->layers[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name != state) continue;
        // Replacing the whole run drops the old state's time and any blend under way. Parameters,
        // set triggers included, stay as they are, and an unknown name changes nothing.
        layers_[static_cast<size_t>(layer)] = LayerRun{static_cast<int>(i)};
        // Playing a state does not change valuesVersion_, so without this a resting machine would
        // go on showing its old pose.
        resting_ = false;
        return;
    }
}

// --- Running ---

void Animator::advance(float dt) {
    if (!ensurePlan()) return;
    // A paused (or stopped) machine stands still: no time, no transitions, no writes.
    if (!(dt > 0)) return;
    if (!targetsBound_) bindTargets();
    // The short path holds while the parameters are those the rest was found with; a changed one
    // brings back the full step, where transitions are checked.
    if (resting_ && valuesVersion_ == restingValues_) return advanceResting(dt);
    for (size_t l = 0; l < layers_.size(); ++l)
        stepLayer(l, dt);
    applyPose();
    // The order matters: walk has to run on every full step, and a node that it moved keeps the
    // machine from resting.
    resting_ = !walk(dt) && rests();
    // Taken after the layers have stepped, because a fired transition may have cleared a trigger
    // and raised the version.
    restingValues_ = valuesVersion_;
}

// The share of the next state: 0.1 s into a blend of 0.4 s gives 0.25, no blend gives 0, and a
// blend without duration gives 1.
float Animator::blendWeight(const LayerRun& run) const {
    if (run.next < 0) return 0;
    return run.blendDuration > 0 ? clamp01(run.blend / run.blendDuration) : 1.0f;
}

// Moves one layer on by dt and starts at most one transition. Transitions from any state come
// before those of the current state, and within a list the first that can fire wins.
void Animator::stepLayer(size_t layer, float dt) {
    LayerRun& run = layers_[layer];
    if (run.state < 0) return;
    const AnimPlan::Layer& pl = plan_->layers[layer];
    run.time += dt * pl.states[static_cast<size_t>(run.state)].speed;
    if (run.next >= 0) {
        run.nextTime += dt * pl.states[static_cast<size_t>(run.next)].speed;
        run.blend += dt;
        if (run.blend + kTimeEpsilon < run.blendDuration) return; // no interruptions while blending
        // The blend is over: the next state becomes the current one and keeps the time it played
        // while blending in. Its own transitions are then checked in this same step.
        run = LayerRun{run.next, run.nextTime};
    }
    // Nothing fired last time and nothing it depends on changed since: nothing fires now.
    const bool timed = pl.timedFrom[static_cast<size_t>(run.state)] != 0;
    // States with a nonzero timedFrom are checked on each step, since for them passing time alone
    // can let a transition fire.
    if (!timed && run.quietState == run.state && run.quietValues == valuesVersion_) return;
    for (const auto& t : pl.anyState) {
        if (canFire(t, layer, run)) return fire(t, run);
    }
    for (const auto& t : pl.fromState[static_cast<size_t>(run.state)]) {
        if (canFire(t, layer, run)) return fire(t, run);
    }
    run.quietState = run.state;
    run.quietValues = valuesVersion_;
}

bool Animator::canFire(const AnimPlan::Transition& t, size_t layer, const LayerRun& run) const {
    // A negative from marks a transition from any state. Unless allowed, it may not lead into the
    // state already playing, which would otherwise restart for as long as the conditions hold.
    if (t.from < 0 && t.to == run.state && !t.canTransitionToSelf) return false;
    if (t.hasExitTime) {
        float length = plan_->layers[layer].states[static_cast<size_t>(run.state)].clip.duration();
        // Measured in durations since the state began, not within the current loop. With a
        // duration of 2, an exit time of 0.75 is reached at 1.5 s and stays reached; 2.5 is
        // reached at 5 s.
        if (run.time / length + kTimeEpsilon < t.exitTime) return false;
    }
    for (const auto& c : t.conditions) {
        float v = values_[static_cast<size_t>(c.parameter)];
        bool holds = false;
        switch (c.mode) {
        case AnimConditionMode::Greater:
            holds = v > c.threshold;
            break;
        case AnimConditionMode::Less:
            holds = v < c.threshold;
            break;
        case AnimConditionMode::Equals:
            holds = v == c.threshold;
            break;
        case AnimConditionMode::NotEqual:
            holds = v != c.threshold;
            break;
        case AnimConditionMode::If:
            holds = v != 0;
            break;
        case AnimConditionMode::IfNot:
            holds = v == 0;
            break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::fire(const AnimPlan::Transition& t, LayerRun& run) {
    // Triggers are used up here and not in canFire, so one whose transition does not fire stays
    // set. Layers step in order: a trigger taken by layer 0 is already cleared when layer 1 looks
    // at it.
    for (const auto& c : t.conditions)
        if (plan_->parameters[static_cast<size_t>(c.parameter)].type == AnimParameterType::Trigger)
            setValue(static_cast<size_t>(c.parameter), 0);
    if (t.duration <= 0) {
        run = LayerRun{t.to};
        return;
    }
    // The old state stays current during the blend; stepLayer swaps the two when the duration has
    // passed.
    run.next = t.to;
    run.nextTime = 0;
    run.blend = 0;
    run.blendDuration = t.duration;
}

namespace {

// The time into the clip that a state `time` seconds in shows.
float clipTimeOf(const AnimPlan::Clip& clip, float time) {
    // At time 5 a clip of length 2 shows its time 1 when it loops and its end, 2, when it does
    // not.
    if (clip.length <= 0) return 0;
    if (clip.loop) return std::fmod(time, clip.length);
    return time > clip.length ? clip.length : time;
}

// Writes the clip of `state` at `time` over `pose` (four floats per property).
void sampleState(const AnimPlan& plan, const AnimPlan::State& state, float time, std::vector<float>& pose) {
    const AnimPlan::Clip& clip = state.clip;
    const float t = clipTimeOf(clip, time);
    // Properties without a track keep what pose already holds, so callers fill it first.
    for (const auto& track : clip.tracks)
        plan.sample(track, t, &pose[static_cast<size_t>(track.property) * 4]);
}

// Moves a towards b by w: from 2 to 6 at 0.25 gives 3. Discrete properties cannot lie in between
// and switch to b once w reaches 0.5.
void blendInto(const AnimPlan& plan, std::vector<float>& a, const std::vector<float>& b, float w) {
    for (size_t p = 0; p < plan.shapes.size(); ++p) {
        const PropertyShape s = plan.shapes[p];
        float* x = &a[p * 4];
        const float* y = &b[p * 4];
        for (int i = 0; i < s.size; ++i)
            x[i] = s.discrete ? (w >= 0.5f ? y[i] : x[i]) : x[i] + (y[i] - x[i]) * w;
    }
}

} // namespace

namespace {

// The state's clip shows the same pose at every later time of the state: the clip is steady, or
// its clip time stays as it is (zero length, or stopped at its end), or it is past its last key
// and does not loop.
bool showsItsPoseFromNowOn(const AnimPlan::State& st, float time) {
    const AnimPlan::Clip& clip = st.clip;
    if (clip.steady || clip.length <= 0) return true;
    // A loop comes round to its keys again, and a negative speed would run back into them.
    if (clip.loop || !(st.speed >= 0)) return false;
    return time >= clip.length || clipTimeOf(clip, time) > clip.lastKey;
}

} // namespace

// True when later frames would repeat this one as long as no parameter changes: no blend, no timed
// transition, no transition able to fire, and a clip that has stopped changing. A layer that fired
// in this step has no valid quiet mark yet, so resting starts on a later step at the earliest.
bool Animator::rests() const {
    for (size_t l = 0; l < layers_.size(); ++l) {
        const LayerRun& run = layers_[l];
        if (run.state < 0) continue;
        const AnimPlan::Layer& pl = plan_->layers[l];
        const AnimPlan::State& st = pl.states[static_cast<size_t>(run.state)];
        if (run.next >= 0 || pl.timedFrom[static_cast<size_t>(run.state)] != 0) return false;
        if (run.quietState != run.state || run.quietValues != valuesVersion_) return false;
        if (!showsItsPoseFromNowOn(st, run.time)) return false;
    }
    return true;
}

// What a frame of a resting machine does (stepLayer, applyPose and walk with nothing to do).
void Animator::advanceResting(float dt) {
    for (size_t l = 0; l < layers_.size(); ++l) {
        LayerRun& run = layers_[l];
        // Time still counts, so that currentStateInfo goes on reporting the right normalized time.
        if (run.state >= 0) run.time += dt * plan_->layers[l].states[static_cast<size_t>(run.state)].speed;
    }
    if (plan_->properties.empty()) return;
    // If something else moved a bound node, the pose is written again. The last one is still in
    // pose_, so nothing needs sampling.
    if (!writtenPoseHolds()) return writePose();
    writePlainFields();
}

// Whether this frame's pose is the one sampled last frame: every layer in the same state, none
// blending, and its clip showing the same at both times (the same clip time, one key per track,
// or both past the last key). Notes what this frame samples either way.
bool Animator::poseStillHolds() {
    // The sizes are compared before the resize below, which would make them equal. The flag
    // poseKept_ is false after binding, so the first frame samples its pose.
    bool same = poseKept_ && sampled_.size() == layers_.size();
    sampled_.resize(layers_.size());
    for (size_t l = 0; l < layers_.size(); ++l) {
        const LayerRun& run = layers_[l];
        Sampled now{run.state, 0, run.next >= 0};
        const AnimPlan::Clip* clip =
            run.state >= 0 ? &plan_->layers[l].states[static_cast<size_t>(run.state)].clip : nullptr;
        if (clip) now.clipTime = clipTimeOf(*clip, run.time);
        const Sampled& was = sampled_[l];
        if (same && (now.blending || was.blending || now.state != was.state)) same = false;
        if (same && clip)
            same = clip->steady || std::memcmp(&now.clipTime, &was.clipTime, sizeof(float)) == 0 ||
                   (now.clipTime > clip->lastKey && was.clipTime > clip->lastKey);
        // Noted even after a difference was found, since the next frame compares all layers with
        // this one.
        sampled_[l] = now;
    }
    poseKept_ = true;
    return same;
}

// A changed pose is composed and written in full. An unchanged one is written in full only if a
// bound node was disturbed or such writes may not be skipped; otherwise just the plain fields are
// renewed.
void Animator::applyPose() {
    if (plan_->properties.empty()) return;
    const bool held = poseStillHolds();
    if (!held) composePose();
    if (held && writtenPoseHolds()) return writePlainFields();
    writePose();
}

void Animator::writePlainFields() {
    for (size_t i : plainFields_)
        if (bindings_[i].alive()) bindings_[i].write(&pose_[i * 4]);
}

void Animator::writePose() {
    for (size_t i = 0; i < bindings_.size(); ++i)
        if (bindings_[i].alive()) bindings_[i].write(&pose_[i * 4]);
    writtenKept_ = rewritable_;
    if (!rewritable_) return;
    // Versions are read after all the writes, because those writes change them; read earlier, they
    // would make our own changes look like someone else's.
    for (Written& w : written_)
        if (const Node* n = bindings_[w.binding].target()) w.version = n->localVersion();
    noteHeld();
}

void Animator::noteHeld() {
    heldWatched_ = world().watchedLocalChanges();
    heldTree_ = world().hierarchyVersion();
}

bool Animator::writtenPoseHolds() {
    if (!writtenKept_) return false;
    // The quick answer: if neither world counter moved, no watched node needs a look. Otherwise
    // the nodes are compared one by one.
    if (world().watchedLocalChanges() == heldWatched_ && world().hierarchyVersion() == heldTree_) return true;
    for (const Written& w : written_) {
        const Node* n = bindings_[w.binding].target();
        if (n && n->localVersion() != w.version) return false; // moved since (a gone node is left alone)
    }
    // Taking the new counters lets the next frame use the quick answer again.
    noteHeld(); // what moved since was not ours
    return true;
}

// Builds the pose from the defaults upwards, layer by layer. A layer starts from the pose beneath
// it, so properties that its clip does not animate show through.
void Animator::composePose() {
    pose_ = defaults_;
    for (size_t l = 0; l < layers_.size(); ++l) {
        const LayerRun& run = layers_[l];
        if (run.state < 0) continue;
        const AnimPlan::Layer& pl = plan_->layers[l];
        layerPose_ = pose_;
        sampleState(*plan_, pl.states[static_cast<size_t>(run.state)], run.time, layerPose_);
        if (run.next >= 0) {
            // The next state also starts from the pose beneath. A property keyed to 10 in the old
            // state alone, over a default of 0, therefore fades: at weight 0.25 it is 7.5.
            nextPose_ = pose_;
            sampleState(*plan_, pl.states[static_cast<size_t>(run.next)], run.nextTime, nextPose_);
            blendInto(*plan_, layerPose_, nextPose_, blendWeight(run));
        }
        // The first layer counts in full whatever its weight. Swapping avoids a copy, as
        // layerPose_ is refilled before its next use.
        if (l == 0 || pl.weight >= 1.0f)
            pose_.swap(layerPose_);
        else
            blendInto(*plan_, pose_, layerPose_, clamp01(pl.weight));
    }
}

// Moves the node along its forward direction at the summed speed of the layers, whose weights are
// not applied. A parameter of 2 with factor 1.5 gives 3; halfway into a blend to a state without
// movement it is 1.5, or 0.03 for a dt of 0.02. Returns whether it moved the node.
bool Animator::walk(float dt) {
    float speedSum = 0;
    for (size_t l = 0; l < layers_.size(); ++l) {
        const LayerRun& run = layers_[l];
        if (run.state < 0) continue;
        const auto& states = plan_->layers[l].states;
        auto rate = [&](int s) {
            const AnimPlan::State& st = states[static_cast<size_t>(s)];
            return st.moveParameter < 0 ? 0.0f
                                        : values_[static_cast<size_t>(st.moveParameter)] * st.moveFactor;
        };
        float v = rate(run.state);
        if (run.next >= 0) v += (rate(run.next) - v) * blendWeight(run);
        speedSum += v;
    }
    if (speedSum == 0) return false;
    Node& n = node();
    n.setPosition(n.position() + n.forward() * (speedSum * dt));
    return true;
}

} // namespace candy
