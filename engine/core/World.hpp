#pragma once
// The running game world: scene roots, the frame loop, the clock, routines and services.
// Nothing here is global: a test can create, run and destroy several worlds in one process.

#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/ServiceOrder.hpp"
#include "engine/time/Clock.hpp"
#include "engine/time/Scheduler.hpp"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace candy {

class Behaviour;
class Input;
class Node;
class World;

// A subsystem that lives in the world and takes part in the frame at fixed phases.
class WorldService {
  public:
    virtual ~WorldService() = default;
    virtual void beginFrame() {}     // 1: after the clock advanced
    virtual void fixedStep(float) {} // 3: after every onFixedUpdate pass
    virtual void pointerEvents() {}  // 4
    virtual void animate() {}        // 6: after routines and delayed calls
    virtual void lateUpdate() {}     // 7: after onLateUpdate
    virtual void endOfFrame() {}     // 8: after destroys
    virtual void sceneUnloading() {} // before the scene's nodes are destroyed
};

// The phases above, as the world visits them: a service is visited only in the phases whose
// handler its class overrides.
enum ServicePhase : unsigned {
    kBeginFramePhase,
    kFixedStepPhase,
    kPointerEventsPhase,
    kAnimatePhase,
    kLateUpdatePhase,
    kEndOfFramePhase,
    kSceneUnloadingPhase,
    kServicePhaseCount
};

template <class S> constexpr unsigned servicePhasesOf() {
    unsigned m = 0;
    auto has = [](auto ptr, auto base) { return !std::is_same_v<decltype(ptr), decltype(base)>; };
    if (has(&S::beginFrame, &WorldService::beginFrame)) m |= 1u << kBeginFramePhase;
    if (has(&S::fixedStep, &WorldService::fixedStep)) m |= 1u << kFixedStepPhase;
    if (has(&S::pointerEvents, &WorldService::pointerEvents)) m |= 1u << kPointerEventsPhase;
    if (has(&S::animate, &WorldService::animate)) m |= 1u << kAnimatePhase;
    if (has(&S::lateUpdate, &WorldService::lateUpdate)) m |= 1u << kLateUpdatePhase;
    if (has(&S::endOfFrame, &WorldService::endOfFrame)) m |= 1u << kEndOfFramePhase;
    if (has(&S::sceneUnloading, &WorldService::sceneUnloading)) m |= 1u << kSceneUnloadingPhase;
    return m;
}

// Behaviours that one update pass visits, ordered by (execution order, creation order).
class BehaviourList {
  public:
    explicit BehaviourList(unsigned bit) : bit_(bit) {}
    void add(Behaviour* b);
    void remove(Behaviour* b);
    template <class F> void forEach(F&& f);
    void compact();
    size_t size() const { return items_.size(); }

  private:
    void mergeAdds();
    unsigned bit_;
    std::vector<Behaviour*> items_;
    std::vector<Behaviour*> adds_;
};

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Log& log() { return log_; }
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Scheduler& scheduler() { return scheduler_; }
    Input& input() { return *input_; }
    bool headless() const { return headless_; }
    void setHeadless(bool h) { headless_ = h; }

    // --- Nodes ---
    Node* sceneRoot() const { return sceneRoot_.get(); }
    Node* persistentRoot() const { return persistentRoot_.get(); }
    // Inactive root that holds a scene's templates; never found by name, never updated.
    Node* templateRoot() const { return templateRoot_.get(); }
    Node* createNode(std::string name, Node* parent = nullptr);
    // A node that belongs to no root yet (being built); attach it with setParent.
    std::unique_ptr<Node> createDetachedNode(std::string name);
    void destroy(Node* node);
    void destroy(Behaviour* component);
    void destroyAfter(Node* node, float seconds);
    void keepAcrossLoads(Node* node);
    // A node by name, or by path from a root ("Canvas/Pause/Resume"); scene first, then the survivors.
    Node* find(std::string_view nameOrPath, bool includeInactive = true) const;
    template <class T> T* findComponent(bool includeInactive = false) const;
    template <class T> std::vector<T*> findComponents(bool includeInactive = false) const;
    // Deep copy of a template with its components; references inside the copy point into the copy.
    Node* instantiate(const Node& original, Node* parent, Vector3 position, Quaternion rotation);
    Node* instantiate(const Node& original, Node* parent = nullptr);

    // --- Frame ---
    // One frame of `realDelta` seconds, in the order of the design: input, clock, starts, fixed
    // steps, pointer events, updates, routines, late updates, render, destroys, scene switch.
    void step(double realDelta);
    // Held, as an app whose loop stops while something of the platform covers it (a full-screen
    // ad): a frame then passes real time only, lets the services take input and draws; no
    // behaviour, routine, fixed step or game time runs until the world is let go.
    void setHeld(bool held) { held_ = held; }
    bool held() const { return held_; }
    void setRenderCallback(std::function<void()> render) { render_ = std::move(render); }
    void setInputPoll(std::function<void()> poll) { poll_ = std::move(poll); }
    // Destroys every node of the current scene now (used by the scene loader's switch).
    void clearScene();
    void flushDestroys();
    // Activity changes between these two calls are handled as one, in execution order.
    void beginActivationBatch() { ++activationDepth_; }
    void endActivationBatch() {
        --activationDepth_;
        processActivations();
    }

    // --- Services ---
    // The service of that class, made on first use. Services take part in each phase of the frame
    // in the order of EngineServiceOrder (ServiceOrder.hpp), not in the order they were made, and
    // only in the phases whose handler their class overrides.
    template <class S> S& service();
    template <class S> S* findService() const;
    // The services in the order they take part in each phase.
    const std::vector<WorldService*>& servicesInOrder() const { return serviceOrder_; }

    // --- Used by nodes and behaviours ---
    void addDelayedCall(Behaviour* owner, double seconds, std::function<void()> call);
    void cancelDelayedCalls(Behaviour* owner);
    void nodeActivityChanged(Node& node);
    void componentAdded(Behaviour& b);
    void componentEnabledChanged(Behaviour& b);
    std::uint64_t nextSequence() { return ++sequence_; }
    // Transform versions are unique within the world, so a node made where another was never
    // shows that one's version.
    std::uint64_t nextTransformVersion() { return ++transformVersions_; }
    // Bumped by every change of the node tree, of activity and of components (added, enabled or
    // disabled, removed), so that what is built over the tree (the user interface's layout) can
    // tell whether it still holds.
    std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    void hierarchyChanged() { ++hierarchyVersion_; }
    // Bumped whenever the local transform of a node that an animator writes changes (see
    // Node::watchLocalChanges), so that animators holding still can tell at once that none of
    // theirs moved.
    std::uint64_t watchedLocalChanges() const { return watchedLocalChanges_; }
    void watchedLocalChanged() { ++watchedLocalChanges_; }
    size_t liveUpdateCount() const { return updates_.size(); }

  private:
    void processActivations();
    template <class F> void eachService(ServicePhase phase, F&& f);
    void addService(WorldService* service, int rank, unsigned phases);
    void activate(Behaviour& b);
    void deactivate(Behaviour& b);
    void runStarts();
    void runDelayedCalls();
    void destroyNow(Node* node);
    void destroyComponentNow(Behaviour* b);
    void collectDestroy(Node& node, bool callHandlers);
    // `N` is Node: the bodies are checked where they are used, by then Node is known (any
    // component's header brings it), so this header need not include it.
    template <class T, class N> static void collect(N* root, std::vector<T*>& out, bool includeInactive);

    Log log_;
    Clock clock_;
    Scheduler scheduler_{clock_};
    std::unique_ptr<Input> input_;
    bool headless_ = true;
    std::uint64_t sequence_ = 0;
    std::uint64_t transformVersions_ = 0;
    std::uint64_t hierarchyVersion_ = 0;
    std::uint64_t watchedLocalChanges_ = 0;
    double fixedAccumulator_ = 0;
    bool held_ = false;
    int activationDepth_ = 0;
    std::vector<Behaviour*> activationQueue_;

    std::unique_ptr<Node> sceneRoot_;
    std::unique_ptr<Node> persistentRoot_;
    std::unique_ptr<Node> templateRoot_;

    BehaviourList updates_{1};
    BehaviourList fixedUpdates_{2};
    BehaviourList lateUpdates_{4};
    std::vector<Ref<Behaviour>> startQueue_;
    std::vector<Ref<Node>> nodeDestroys_;
    std::vector<Ref<Behaviour>> componentDestroys_;
    struct TimedDestroy {
        double at;
        Ref<Node> node;
    };
    std::vector<TimedDestroy> timedDestroys_;
    struct DelayedCall {
        double at;
        Ref<Behaviour> owner;
        std::function<void()> call;
    };
    std::vector<DelayedCall> delayedCalls_;

    std::unordered_map<std::type_index, std::unique_ptr<WorldService>> services_;
    // Services by a slot per service class (process-wide numbering, made on first use), so that
    // finding one is an array look-up rather than hashing its type name.
    std::vector<WorldService*> serviceSlots_;
    template <class S> static std::size_t serviceSlot();
    static inline std::atomic<std::size_t> nextServiceSlot_{0};
    std::vector<WorldService*> serviceOrder_;
    std::vector<int> serviceRanks_; // beside serviceOrder_
    // Per phase, the services that take part in it, in the same order, with their ranks.
    struct PhaseServices {
        std::vector<WorldService*> services;
        std::vector<int> ranks;
    };
    std::array<PhaseServices, kServicePhaseCount> phaseServices_;
    std::function<void()> render_;
    std::function<void()> poll_;
    friend class Node;
};

template <class S> std::size_t World::serviceSlot() {
    static const std::size_t slot = nextServiceSlot_++;
    return slot;
}

template <class S> S& World::service() {
    if (S* found = findService<S>()) return *found;
    auto owned = std::make_unique<S>(*this);
    S& ref = *owned;
    addService(owned.get(), serviceRank<S>(), servicePhasesOf<S>());
    const std::size_t slot = serviceSlot<S>();
    if (serviceSlots_.size() <= slot) serviceSlots_.resize(slot + 1, nullptr);
    serviceSlots_[slot] = owned.get();
    services_.emplace(std::type_index(typeid(S)), std::move(owned));
    return ref;
}

template <class S> S* World::findService() const {
    const std::size_t slot = serviceSlot<S>();
    return slot < serviceSlots_.size() ? static_cast<S*>(serviceSlots_[slot]) : nullptr;
}

template <class T, class N> void World::collect(N* root, std::vector<T*>& out, bool includeInactive) {
    for (auto& ch : root->children())
        ch->template getComponentsInChildren<T>(out, includeInactive);
}

template <class T> T* World::findComponent(bool includeInactive) const {
    std::vector<T*> all = findComponents<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

template <class T> std::vector<T*> World::findComponents(bool includeInactive) const {
    std::vector<T*> out;
    collect(sceneRoot_.get(), out, includeInactive);
    collect(persistentRoot_.get(), out, includeInactive);
    return out;
}

} // namespace candy
