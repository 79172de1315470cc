/*
 * Turns controller fields into a compact machine that animators can run, and reads animated values
 * out of it. The bind functions tie members to field names, and validate checks that the names
 * used across parameters, states and transitions agree. plan then calls build once and caches the
 * result, in which names have become indices and the clips' keys lie in flat arrays that sample
 * reads. validate drops that cache and raises the revision, while anyone still holding the old
 * plan keeps it alive through its shared pointer.
 */
#include "engine/anim/AnimatorController.hpp"

#include "engine/scene/ClassRegistry.hpp"

#include <algorithm>
#include <fmt/format.h>

namespace candy {

namespace {

// Compared with a transition's source only; validate refuses it as a state name, so the two
// meanings cannot clash.
constexpr const char* kAnyState = "*";

const char* typeName(AnimParameterType t) {
    switch (t) {
    case AnimParameterType::Float:
        return "Float";
    case AnimParameterType::Int:
        return "Int";
    case AnimParameterType::Bool:
        return "Bool";
    case AnimParameterType::Trigger:
        return "Trigger";
    }
    return "?";
}

// True when both sides agree on being a flag test: Bool with If fits (true, true), Int with
// Greater fits (false, false), Float with If does not (false, true).
bool modeFits(AnimConditionMode mode, AnimParameterType type) {
    bool flag = type == AnimParameterType::Bool || type == AnimParameterType::Trigger;
    bool isIf = mode == AnimConditionMode::If || mode == AnimConditionMode::IfNot;
    return flag == isIf;
}

// Gives the first match, or -1. validate relies on "first" to detect duplicates, and build stores
// the index as the state's identity.
int findState(const std::vector<AnimState>& states, std::string_view name) {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int findParameter(const std::vector<AnimParameter>& params, std::string_view name) {
    for (size_t i = 0; i < params.size(); ++i)
        if (params[i].name == name) return static_cast<int>(i);
    return -1;
}

} // namespace

void AnimParameter::bind(ClassBuilder<AnimParameter>& c) {
    c.field("name", &AnimParameter::name);
    c.field("type", &AnimParameter::type);
    // The field is called "default", which is a C++ keyword, so the member needs another name.
    c.field("default", &AnimParameter::defaultValue);
}

void AnimCondition::bind(ClassBuilder<AnimCondition>& c) {
    c.field("parameter", &AnimCondition::parameter);
    c.field("mode", &AnimCondition::mode);
    c.field("threshold", &AnimCondition::threshold);
}

void AnimTransition::bind(ClassBuilder<AnimTransition>& c) {
    c.field("from", &AnimTransition::from);
    c.field("to", &AnimTransition::to);
    c.field("conditions", &AnimTransition::conditions);
    c.field("hasExitTime", &AnimTransition::hasExitTime);
    c.field("exitTime", &AnimTransition::exitTime);
    c.field("duration", &AnimTransition::duration);
    c.field("canTransitionToSelf", &AnimTransition::canTransitionToSelf);
}

void AnimState::bind(ClassBuilder<AnimState>& c) {
    c.field("name", &AnimState::name);
    c.field("clip", &AnimState::clip);
    c.field("speed", &AnimState::speed);
    c.field("moveParameter", &AnimState::moveParameter);
    c.field("moveFactor", &AnimState::moveFactor);
}

void AnimLayer::bind(ClassBuilder<AnimLayer>& c) {
    c.field("name", &AnimLayer::name);
    c.field("weight", &AnimLayer::weight);
    c.field("entry", &AnimLayer::entry);
    c.field("states", &AnimLayer::states);
    c.field("transitions", &AnimLayer::transitions);
}

void AnimatorController::bind(ClassBuilder<AnimatorController>& c) {
    c.field("parameters", &AnimatorController::parameters);
    c.field("layers", &AnimatorController::layers);
}

// Stops at the first problem. Each Scope lives as long as the block it is declared in, so a
// failure is reported while the scopes for its layer, item and field are still open.
bool AnimatorController::validate(DecodeContext& ctx) {
    // Done before any check, so even a refused set of fields leaves no plan of the former ones
    // behind, and the revision changes either way.
    plan_.reset();
    ++revision_;
    for (size_t i = 0; i < parameters.size(); ++i) {
        const AnimParameter& p = parameters[i];
        DecodeContext::Scope s(ctx, fmt::format("parameters[{}]", i));
        if (p.name.empty()) return ctx.failMessage("a parameter needs a name");
        // The search returns the first holder of the name, so a later one sees a smaller index
        // than its own: with names A, B, A, index 2 finds 0 and is refused.
        if (findParameter(parameters, p.name) != static_cast<int>(i))
            return ctx.failMessage(fmt::format("the parameter \"{}\" is declared twice", p.name));
        // Size 0 passes: it means the default was left out, and build then uses 0.
        if (p.defaultValue.size > 1)
            return ctx.failMessage("a parameter's default is one number or true or false");
    }
    for (size_t l = 0; l < layers.size(); ++l) {
        const AnimLayer& layer = layers[l];
        DecodeContext::Scope ls(ctx, fmt::format("layers[{}]", l));
        for (size_t i = 0; i < layer.states.size(); ++i) {
            const AnimState& st = layer.states[i];
            DecodeContext::Scope s(ctx, fmt::format("states[{}]", i));
            if (st.name.empty() || st.name == kAnyState)
                return ctx.failMessage("a state needs a name (and \"*\" stands for any state)");
            if (findState(layer.states, st.name) != static_cast<int>(i))
                return ctx.failMessage(fmt::format("the state \"{}\" is declared twice", st.name));
            // An empty name means the state does not walk. Otherwise the parameter must be a
            // Float; an Int is refused here, although conditions treat both as numbers.
            if (!st.moveParameter.empty()) {
                int p = findParameter(parameters, st.moveParameter);
                if (p < 0 || parameters[static_cast<size_t>(p)].type != AnimParameterType::Float) {
                    DecodeContext::Scope m(ctx, "moveParameter");
                    return ctx.failMessage(fmt::format("no Float parameter \"{}\"", st.moveParameter));
                }
            }
        }
        // An empty entry passes even for a layer without states; build picks the first state or
        // -1.
        if (!layer.entry.empty() && findState(layer.states, layer.entry) < 0) {
            DecodeContext::Scope s(ctx, "entry");
            return ctx.failMessage(fmt::format("no state \"{}\" in this layer", layer.entry));
        }
        for (size_t i = 0; i < layer.transitions.size(); ++i) {
            const AnimTransition& t = layer.transitions[i];
            DecodeContext::Scope s(ctx, fmt::format("transitions[{}]", i));
            // The states were checked above, so none has an empty name and a transition with an
            // empty source is refused here as well.
            if (t.from != kAnyState && findState(layer.states, t.from) < 0) {
                DecodeContext::Scope f(ctx, "from");
                return ctx.failMessage(
                    fmt::format("no state \"{}\" in this layer (or \"*\" for any state)", t.from));
            }
            if (findState(layer.states, t.to) < 0) {
                DecodeContext::Scope f(ctx, "to");
                return ctx.failMessage(fmt::format("no state \"{}\" in this layer", t.to));
            }
            if (t.duration < 0) {
                DecodeContext::Scope f(ctx, "duration");
                return ctx.failMessage("a blend cannot last a negative time");
            }
            for (size_t c = 0; c < t.conditions.size(); ++c) {
                const AnimCondition& cond = t.conditions[c];
                DecodeContext::Scope cs(ctx, fmt::format("conditions[{}]", c));
                int p = findParameter(parameters, cond.parameter);
                if (p < 0) return ctx.failMessage(fmt::format("no parameter \"{}\"", cond.parameter));
                AnimParameterType type = parameters[static_cast<size_t>(p)].type;
                // p is known not to be negative by now, which makes the index into parameters
                // valid.
                if (!modeFits(cond.mode, type))
                    return ctx.failMessage(
                        fmt::format("a {} parameter is tested with {}", typeName(type),
                                    type == AnimParameterType::Bool || type == AnimParameterType::Trigger
                                        ? "If or IfNot"
                                        : "Greater, Less, Equals or NotEqual"));
            }
        }
    }
    return true;
}

// Later calls return the same object. Changes made to parameters or layers after the first call do
// not show in it until validate has dropped the cache.
std::shared_ptr<const AnimPlan> AnimatorController::plan() {
    if (!plan_) plan_ = build();
    return plan_;
}

// Does not count on validate having run: lookups that fail here lead to a fallback or to the item
// being left out.
std::shared_ptr<const AnimPlan> AnimatorController::build() const {
    auto plan = std::make_shared<AnimPlan>();
    for (const AnimParameter& p : parameters)
        plan->parameters.push_back({p.name, p.type, p.defaultValue.size ? p.defaultValue.v[0] : 0.0f});

    // Returns the place of a property, adding it on first sight, so two clips that animate the
    // same key share one index. Both vectors grow together, which keeps shapes[i] the shape of
    // properties[i].
    auto propertyIndex = [&](const PropertyKey& key, PropertyShape shape) {
        auto& props = plan->properties;
        auto it = std::find(props.begin(), props.end(), key);
        if (it != props.end()) return static_cast<int>(it - props.begin());
        props.push_back(key);
        plan->shapes.push_back(shape);
        return static_cast<int>(props.size() - 1);
    };
    auto compileClip = [&](const ClipData* data, AnimPlan::Clip& out) {
        // A state without a clip keeps the Clip defaults: no tracks, steady, and a duration() of
        // one second.
        if (!data) return;
        out.length = data->length;
        out.loop = data->loop;
        for (const ClipTrack& track : data->tracks) {
            PropertyKey key;
            std::string why;
            if (!track.resolve(key, why)) continue;
            PropertyShape shape = propertyShape(key);
            // sample reads the first and last key without checking, so a track with no keys must
            // not enter the plan.
            if (shape.size == 0 || track.keys.empty()) continue;
            AnimPlan::Track t;
            t.property = propertyIndex(key, shape);
            // One track with several keys is enough to clear this for the whole clip; key counts
            // of 1, 3, 1 give false.
            out.steady = out.steady && track.keys.size() == 1;
            for (const ClipKey& k : track.keys) {
                out.lastKey = std::max(out.lastKey, k.t);
                t.times.push_back(k.t);
                // Values are laid end to end, so key k starts at k × size: with three floats per
                // key, key 2 fills values 6 to 8. sample uses the same stride.
                for (int i = 0; i < shape.size; ++i)
                    t.values.push_back(k.v.v[i]);
            }
            out.tracks.push_back(std::move(t));
        }
    };

    for (const AnimLayer& layer : layers) {
        AnimPlan::Layer pl;
        pl.name = layer.name;
        pl.weight = layer.weight;
        for (const AnimState& st : layer.states) {
            AnimPlan::State ps;
            ps.name = st.name;
            ps.speed = st.speed;
            ps.moveParameter = st.moveParameter.empty() ? -1 : findParameter(parameters, st.moveParameter);
            ps.moveFactor = st.moveFactor;
            compileClip(st.clip.get(), ps.clip);
            pl.states.push_back(std::move(ps));
        }
        // The entry stays -1 for a layer without states. An entry name that is not found gives -1
        // too, which max turns into 0, the first state.
        if (!layer.states.empty())
            pl.entry = layer.entry.empty() ? 0 : std::max(0, findState(layer.states, layer.entry));
        // One list per state, sized before the transitions are sorted in, since they are placed by
        // source index.
        pl.fromState.resize(layer.states.size());
        for (const AnimTransition& t : layer.transitions) {
            AnimPlan::Transition pt;
            pt.from = t.from == kAnyState ? -1 : findState(layer.states, t.from);
            pt.to = findState(layer.states, t.to);
            pt.hasExitTime = t.hasExitTime;
            pt.exitTime = t.exitTime;
            pt.duration = t.duration;
            pt.canTransitionToSelf = t.canTransitionToSelf;
            // A source of -1 can mean "*" or a name that was not found, so the original text is
            // tested again to tell them apart.
            bool usable = pt.to >= 0 && (pt.from >= 0 || t.from == kAnyState);
            for (const AnimCondition& c : t.conditions) {
                int p = findParameter(parameters, c.parameter);
                usable = usable && p >= 0;
                // An index of -1 may be stored here, but the whole transition is then dropped
                // below.
                pt.conditions.push_back({p, c.mode, c.threshold});
            }
            if (!usable) continue; // only code-built controllers get here: loaded ones were checked
            // Both kinds of list keep the order in which the transitions were declared.
            if (pt.from < 0)
                pl.anyState.push_back(std::move(pt));
            else
                pl.fromState[static_cast<size_t>(pt.from)].push_back(std::move(pt));
        }
        auto timed = [](const std::vector<AnimPlan::Transition>& ts) {
            return std::any_of(ts.begin(), ts.end(),
                               [](const AnimPlan::Transition& t) { return t.hasExitTime; });
        };
        // Must follow the loop above, once the lists are complete. A single "*" transition with an
        // exit time marks every state of the layer with 1.
        for (const auto& from : pl.fromState)
            pl.timedFrom.push_back(timed(pl.anyState) || timed(from) ? 1 : 0);
        plan->layers.push_back(std::move(pl));
    }
    return plan;
}

int AnimPlan::parameterIndex(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// Expects at least one key, times in ascending order, and room in `out` for as many floats as the
// property's shape has.
void AnimPlan::sample(const Track& track, float time, float* out) const {
    const PropertyShape shape = shapes[static_cast<size_t>(track.property)];
    const size_t n = static_cast<size_t>(shape.size);
    const auto& times = track.times;
    auto copyKey = [&](size_t k) {
        for (size_t i = 0; i < n; ++i)
            out[i] = track.values[k * n + i];
    };
    // Times outside the keys hold the nearest end key. A track with one key always returns from
    // one of these two lines.
    if (time <= times.front()) return copyKey(0);
    if (time >= times.back()) return copyKey(times.size() - 1);
    // The first key later than `time`. As `time` now lies strictly between the ends, hi is at
    // least 1 and still a valid index. With times 0, 0.5, 1 and time 0.5, hi is 2 and lo is 1; of
    // several keys at the same time, the last becomes lo.
    size_t hi = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    size_t lo = hi - 1;
    // A discrete property cannot take in-between values, so it keeps the earlier key until the
    // next one is reached.
    if (shape.discrete) return copyKey(lo);
    float span = times[hi] - times[lo];
    // The share of the way from lo to hi: keys at 0.5 and 1 with time 0.75 give 0.5, so values 10
    // and 20 blend to 15. The test guards the division.
    float f = span > 0 ? (time - times[lo]) / span : 1.0f;
    for (size_t i = 0; i < n; ++i) {
        float a = track.values[lo * n + i], b = track.values[hi * n + i];
        out[i] = a + (b - a) * f;
    }
}

} // namespace candy
