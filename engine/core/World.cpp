/*
 * Drives a frame and the life of nodes and components: activity changes queue components, which
 * are created and enabled in batches, listed for the update passes and started at the next
 * runStarts. Destroy requests are queued too and carried out by flushDestroys near the end of
 * step, after drawing. The update lists hold raw pointers, so a component has to be unlisted and
 * the lists compacted before its memory goes. Handlers may call back into the world at nearly any
 * point, which is why queues are swapped out before they are walked and flags are set before a
 * handler is called.
 */
#include "engine/core/World.hpp"

#include "engine/core/Behaviour.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Node.hpp"

#include <algorithm>

namespace candy {

// --- BehaviourList ---

template <class F> void BehaviourList::forEach(F&& f) {
    mergeAdds();
    // Iterate a snapshot: entries added during the pass wait for the next one, removed ones are skipped.
    const size_t n = items_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = items_[i];
        // The entry of a removed behaviour stays in items_ until compact(), so the bit decides
        // whether it is still called.
        if (b->inList_ & bit_) f(*b);
    }
}

void BehaviourList::remove(Behaviour* b) {
    b->inList_ &= ~bit_;
}

void BehaviourList::add(Behaviour* b) {
    b->inList_ |= bit_;
    // inList_ says the behaviour wants calls, listed_ that a pointer to it is already in items_ or
    // adds_. Removing and adding again before a compact() therefore revives the old entry instead
    // of making a second one, which would be called twice a pass.
    if (b->listed_ & bit_) return;
    b->listed_ |= bit_;
    adds_.push_back(b);
}

void BehaviourList::mergeAdds() {
    if (adds_.empty()) return;
    auto key = [](const Behaviour* b) { return std::pair(b->order_, b->seq_); };
    auto less = [&](const Behaviour* a, const Behaviour* b) { return key(a) < key(b); };
    std::sort(adds_.begin(), adds_.end(), less);
    size_t mid = items_.size();
    items_.insert(items_.end(), adds_.begin(), adds_.end());
    // items_ is already sorted, so only the new entries need sorting before the two runs are
    // merged. With keys 1, 4 kept and 3, 2 added, the tail becomes 2, 3 and the result 1, 2, 3, 4.
    std::inplace_merge(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(mid), items_.end(), less);
    adds_.clear();
}

// Drops the entries whose bit is cleared. It reads and writes the behaviours themselves, so it
// must run while they are still allocated.
void BehaviourList::compact() {
    auto gone = [&](Behaviour* b) {
        if (b->inList_ & bit_) return false;
        b->listed_ &= ~bit_;
        return true;
    };
    items_.erase(std::remove_if(items_.begin(), items_.end(), gone), items_.end());
    adds_.erase(std::remove_if(adds_.begin(), adds_.end(), gone), adds_.end());
}

// --- World ---

// A handler may create a service (a scene switch, an asset store) while the pass runs: one placed
// after the running service takes part in this pass, one placed before it from the next.
template <class F> void World::eachService(ServicePhase phase, F&& f) {
    std::vector<WorldService*>& list = phaseServices_[phase].services;
    for (size_t i = 0; i < list.size(); ++i) {
        WorldService* running = list[i];
        const size_t count = list.size();
        f(*running);
        // An insertion may have shifted the running service, so its index is looked up again. If B
        // is put between A and the running C, C moves from 1 to 2 and the loop goes on at 3,
        // neither calling C twice nor going back to B.
        if (list.size() != count)
            i = static_cast<size_t>(std::find(list.begin(), list.end(), running) - list.begin());
    }
}

void World::addService(WorldService* service, int rank, unsigned phases) {
    // After every service of the same or an earlier place: ties keep the order they were made in.
    auto insert = [&](std::vector<WorldService*>& order, std::vector<int>& ranks) {
        const auto at = std::upper_bound(ranks.begin(), ranks.end(), rank);
        // Taken before the insertion, which may invalidate `at`. Both vectors get their entry at
        // this index, as they must stay parallel.
        const auto index = at - ranks.begin();
        ranks.insert(at, rank);
        order.insert(order.begin() + index, service);
    };
    insert(serviceOrder_, serviceRanks_);
    for (unsigned p = 0; p < kServicePhaseCount; ++p)
        if (phases & (1u << p)) insert(phaseServices_[p].services, phaseServices_[p].ranks);
}

World::World() : input_(std::make_unique<Input>()) {
    auto makeRoot = [&](const char* name, bool active) {
        auto root = std::make_unique<Node>(*this, name);
        // The activity flags are written directly because a root has no parent to take them from:
        // nodeActivityChanged counts a missing parent as inactive.
        root->isRoot_ = true;
        root->activeSelf_ = active;
        root->activeInHierarchy_ = active;
        return root;
    };
    sceneRoot_ = makeRoot("<scene>", true);
    persistentRoot_ = makeRoot("<persistent>", true);
    templateRoot_ = makeRoot("<templates>", false);
}

// Components get their last handlers while the services still exist. The lists of raw service
// pointers are emptied before services_ frees the objects, so a lookup made by a service's
// destructor finds null rather than a freed service.
World::~World() {
    clearScene();
    for (auto& ch : persistentRoot_->children())
        collectDestroy(*ch, true);
    updates_.compact();
    fixedUpdates_.compact();
    lateUpdates_.compact();
    persistentRoot_.reset();
    sceneRoot_.reset();
    templateRoot_.reset();
    serviceOrder_.clear();
    serviceRanks_.clear();
    for (PhaseServices& p : phaseServices_)
        p = PhaseServices();
    serviceSlots_.clear();
    services_.clear();
}

Node* World::createNode(std::string name, Node* parent) {
    auto owned = std::make_unique<Node>(*this, std::move(name));
    Node* node = owned.release();
    node->setParent(parent ? parent : sceneRoot_.get(), false);
    return node;
}

std::unique_ptr<Node> World::createDetachedNode(std::string name) {
    return std::make_unique<Node>(*this, std::move(name));
}

void World::destroy(Node* node) {
    // A node is queued once at most, and the three roots are refused. The node stays usable until
    // flushDestroys; the queue holds a Ref, which reads null if the node goes earlier by another
    // way.
    if (!node || node->isRoot_ || node->destroyQueued_) return;
    node->destroyQueued_ = true;
    nodeDestroys_.emplace_back(node);
}

void World::destroy(Behaviour* component) {
    if (!component || component->destroyQueued_) return;
    component->destroyQueued_ = true;
    componentDestroys_.emplace_back(component);
}

void World::destroyAfter(Node* node, float seconds) {
    if (node) timedDestroys_.push_back({clock_.time + seconds, Ref<Node>(node)});
}

void World::keepAcrossLoads(Node* node) {
    if (!node || node->isRoot_) return;
    // Only a direct child of the persistent root is left alone; a node deeper under it is still
    // moved up to the root.
    if (node->parent_ == persistentRoot_.get()) return;
    node->setParent(persistentRoot_.get(), true);
}

Node* World::find(std::string_view nameOrPath, bool includeInactive) const {
    auto searchable = [&](const Node* n) { return includeInactive || n->activeInHierarchy(); };
    for (Node* root : {sceneRoot_.get(), persistentRoot_.get()}) {
        if (nameOrPath.find('/') != std::string_view::npos) {
            Node* n = root->findChild(nameOrPath);
            if (n && searchable(n)) return n;
            continue;
        }
        // Depth first, in hierarchy order.
        std::vector<Node*> stack;
        // Children are pushed last to first so that the first is popped first: for A, B the stack
        // holds B, A and A's whole subtree is searched before B.
        for (auto it = root->children().rbegin(); it != root->children().rend(); ++it)
            stack.push_back(it->get());
        while (!stack.empty()) {
            Node* n = stack.back();
            stack.pop_back();
            // Skipping the node also skips its subtree, as nothing below an inactive node is
            // active.
            if (!searchable(n)) continue;
            if (n->name() == nameOrPath) return n;
            for (auto it = n->children().rbegin(); it != n->children().rend(); ++it)
                stack.push_back(it->get());
        }
    }
    return nullptr;
}

// --- Activity ---

void World::nodeActivityChanged(Node& node) {
    hierarchyChanged();
    bool parentActive = node.parent_ ? node.parent_->activeInHierarchy_ : false;
    // While the depth is raised, a processActivations call made during the refresh returns at
    // once. The call below then handles the whole subtree as one batch, or leaves it to
    // endActivationBatch if a batch is open.
    ++activationDepth_;
    node.refreshActivity(parentActive);
    --activationDepth_;
    processActivations();
}

void World::componentAdded(Behaviour& b) {
    hierarchyChanged();
    activationQueue_.push_back(&b);
    processActivations();
}

void World::processActivations() {
    if (activationDepth_ > 0) return;
    // Everything that became active in one change is created and enabled in execution order,
    // so that instances registering themselves in onCreate exist before anyone's onStart.
    ++activationDepth_;
    // Handlers run with the depth raised, so what they activate is only queued and forms the next
    // batch. A component of order 1 added by an onCreate of order 5 thus waits until the current
    // batch is through.
    while (!activationQueue_.empty()) {
        std::vector<Behaviour*> batch;
        batch.swap(activationQueue_);
        // (stable_sort takes a buffer even for one element)
        if (batch.size() > 1)
            std::stable_sort(batch.begin(), batch.end(), [](const Behaviour* a, const Behaviour* b) {
                return std::pair(a->order_, a->seq_) < std::pair(b->order_, b->seq_);
            });
        for (Behaviour* b : batch) {
            // An earlier handler of the batch may have hidden the node or queued this component
            // for destruction. One that is skipped for inactivity is not marked created, so it can
            // still be created later.
            if (!b->node_->activeInHierarchy_ || b->destroyQueued_) continue;
            if (!b->created_) {
                b->created_ = true;
                b->onCreate();
            }
            // Tested again because onCreate may have disabled the component or hidden its node.
            // The live_ test also makes a component queued twice harmless.
            if (b->enabled_ && !b->live_ && b->node_->activeInHierarchy_) activate(*b);
        }
        // Keeps the storage, so that showing and hiding a node again allocates nothing here.
        if (activationQueue_.empty()) {
            batch.clear();
            activationQueue_.swap(batch);
        }
    }
    --activationDepth_;
}

void World::componentEnabledChanged(Behaviour& b) {
    hierarchyChanged();
    // A component not yet created is left to processActivations, so that onEnable never comes
    // before onCreate.
    bool shouldLive = b.enabled_ && b.node_->activeInHierarchy_ && b.created_;
    if (shouldLive && !b.live_) {
        activate(b);
    } else if (!shouldLive) {
        deactivate(b);
        // Disabling a component on an active node leaves its routines running; they stop here only
        // when the node is inactive.
        if (!b.node_->activeInHierarchy_) b.stopAllRoutines();
    }
}

void World::activate(Behaviour& b) {
    // Set, like the lists and the start queue, before onEnable: a handler that disables its own
    // component then finds it live, and deactivate can undo all of it.
    b.live_ = true;
    if (b.mask_ & kHandlesUpdate) updates_.add(&b);
    if (b.mask_ & kHandlesFixedUpdate) fixedUpdates_.add(&b);
    if (b.mask_ & kHandlesLateUpdate) lateUpdates_.add(&b);
    if (!b.started_ && !b.startQueued_) {
        b.startQueued_ = true;
        startQueue_.emplace_back(&b);
    }
    b.onEnable();
}

void World::deactivate(Behaviour& b) {
    if (!b.live_) return;
    // Cleared first, so that a nested call from onDisable returns at once. A waiting start stays
    // queued, and runStarts passes over it.
    b.live_ = false;
    updates_.remove(&b);
    fixedUpdates_.remove(&b);
    lateUpdates_.remove(&b);
    b.onDisable();
}

void World::runStarts() {
    if (startQueue_.empty()) return;
    std::vector<Ref<Behaviour>> queue;
    // Swapped out so that components activated by an onStart go into a fresh queue, which is run
    // in the next frame.
    queue.swap(startQueue_);
    std::vector<Behaviour*> due;
    due.reserve(queue.size());
    for (auto& r : queue)
        if (Behaviour* b = r.get()) due.push_back(b);
    std::stable_sort(due.begin(), due.end(), [](const Behaviour* a, const Behaviour* b) {
        return std::pair(a->order_, a->seq_) < std::pair(b->order_, b->seq_);
    });
    // Refs again, because one onStart may lead to the freeing of a component later in the list.
    std::vector<Ref<Behaviour>> keep(due.begin(), due.end());
    for (auto& r : keep) {
        Behaviour* b = r.get();
        if (!b) continue;
        // Cleared even when the start is skipped below, so that a component disabled before its
        // start is queued again when it is next activated.
        b->startQueued_ = false;
        if (!b->live_ || b->started_) continue;
        b->started_ = true;
        b->onStart();
    }
}

// --- Frame ---

void World::step(double realDelta) {
    if (poll_) poll_();
    input_->beginFrame();
    if (held_) {
        clock_.advanceRealOnly(realDelta);
        eachService(kBeginFramePhase, [&](WorldService& s) { s.beginFrame(); });
        eachService(kPointerEventsPhase, [&](WorldService& s) { s.pointerEvents(); });
        if (render_) render_();
        return;
    }
    clock_.advance(realDelta);
    eachService(kBeginFramePhase, [&](WorldService& s) { s.beginFrame(); });

    runStarts();

    if (clock_.timeScale > 0) {
        fixedAccumulator_ += clock_.deltaTime;
        const float frameDelta = clock_.deltaTime;
        // Time short of a full step is carried over: with a step of 0.02, a frame of 0.05 runs two
        // steps and leaves 0.01. The small margin counts a step that rounding left just short of
        // full.
        while (fixedAccumulator_ + 1e-9 >= Clock::kFixedDeltaTime) {
            fixedAccumulator_ -= Clock::kFixedDeltaTime;
            clock_.inFixedStep = true;
            // Code that reads deltaTime inside the step sees the fixed length; the frame's own
            // value is put back after each step, before the updates need it.
            clock_.deltaTime = Clock::kFixedDeltaTime;
            fixedUpdates_.forEach([](Behaviour& b) { b.onFixedUpdate(); });
            eachService(kFixedStepPhase, [&](WorldService& s) { s.fixedStep(Clock::kFixedDeltaTime); });
            scheduler_.resumeAfterFixedStep();
            clock_.fixedTime += Clock::kFixedDeltaTime;
            clock_.inFixedStep = false;
            clock_.deltaTime = frameDelta;
        }
    }

    eachService(kPointerEventsPhase, [&](WorldService& s) { s.pointerEvents(); });
    updates_.forEach([](Behaviour& b) { b.onUpdate(); });

    scheduler_.resumeReady();
    runDelayedCalls();
    eachService(kAnimatePhase, [&](WorldService& s) { s.animate(); });

    lateUpdates_.forEach([](Behaviour& b) { b.onLateUpdate(); });
    eachService(kLateUpdatePhase, [&](WorldService& s) { s.lateUpdate(); });

    if (render_) render_();

    if (!timedDestroys_.empty()) {
        std::erase_if(timedDestroys_, [&](TimedDestroy& d) {
            if (!d.node) return true;
            if (clock_.time + 1e-7 < d.at) return false;
            // Only queues the node, so nothing is freed while this list is being filtered;
            // flushDestroys below carries it out in the same frame.
            destroy(d.node.get());
            return true;
        });
    }
    flushDestroys();
    eachService(kEndOfFramePhase, [&](WorldService& s) { s.endOfFrame(); });
}

void World::addDelayedCall(Behaviour* owner, double seconds, std::function<void()> call) {
    delayedCalls_.push_back({clock_.time + seconds, Ref<Behaviour>(owner), std::move(call)});
}

void World::cancelDelayedCalls(Behaviour* owner) {
    // Calls are blanked, not erased, because this may be reached from inside a running call while
    // runDelayedCalls goes through the list by index.
    for (auto& c : delayedCalls_)
        if (c.owner.get() == owner) c.call = nullptr;
}

void World::runDelayedCalls() {
    // The count is fixed here, so a call added by another waits for the next pass, even with a
    // delay of 0. Due calls run in the order they were added, not by due time.
    const size_t n = delayedCalls_.size();
    for (size_t i = 0; i < n; ++i) {
        if (!delayedCalls_[i].call || !delayedCalls_[i].owner) continue;
        if (clock_.time + 1e-7 < delayedCalls_[i].at) continue;
        // Moved out first, as the call may add others and reallocate the list under it. The slot
        // is then set to null explicitly, since a moved-from function need not be empty, and the
        // filter below removes it.
        auto call = std::move(delayedCalls_[i].call);
        delayedCalls_[i].call = nullptr;
        call();
    }
    std::erase_if(delayedCalls_, [](const DelayedCall& c) { return !c.call || !c.owner; });
}

// --- Destruction ---

void World::collectDestroy(Node& node, bool callHandlers) {
    node.destroyQueued_ = true;
    for (auto& c : node.components_) {
        Behaviour& b = *c;
        if (callHandlers) deactivate(b);
        b.live_ = false;
        b.inList_ = 0;
        b.stopAllRoutines();
        cancelDelayedCalls(&b);
        if (callHandlers && b.created_) {
            b.created_ = false;
            b.onDestroy();
        }
    }
    for (auto& ch : node.children_)
        collectDestroy(*ch, callHandlers);
}

void World::flushDestroys() {
    // Handlers may ask for further destroys; these land in the emptied queues and are taken by
    // another round.
    while (!nodeDestroys_.empty() || !componentDestroys_.empty()) {
        std::vector<Ref<Node>> nodes;
        nodes.swap(nodeDestroys_);
        std::vector<Ref<Behaviour>> comps;
        comps.swap(componentDestroys_);
        std::vector<Node*> doomed;
        for (auto& r : nodes) {
            if (Node* n = r.get()) {
                collectDestroy(*n, true);
                doomed.push_back(n);
            }
        }
        std::vector<Behaviour*> doomedComps;
        for (auto& r : comps) {
            Behaviour* b = r.get();
            if (!b) continue;
            deactivate(*b);
            b->inList_ = 0;
            b->stopAllRoutines();
            cancelDelayedCalls(b);
            if (b->created_) {
                b->created_ = false;
                b->onDestroy();
            }
            doomedComps.push_back(b);
        }
        updates_.compact();
        fixedUpdates_.compact();
        lateUpdates_.compact();
        for (Behaviour* b : doomedComps) {
            // The node may have been destroyed in the same pass.
            bool nodeDoomed = std::any_of(doomed.begin(), doomed.end(), [&](Node* n) {
                return n == b->node_ || n->isAncestorOf(b->node_);
            });
            if (nodeDoomed) continue;
            Node& node = *b->node_;
            for (size_t i = 0; i < node.components_.size(); ++i) {
                if (node.components_[i].get() != b) continue;
                // componentTypes_ runs parallel to components_, so both lose the same index.
                node.componentTypes_.erase(node.componentTypes_.begin() + static_cast<std::ptrdiff_t>(i));
                node.components_.erase(node.components_.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
            hierarchyChanged();
        }
        // Remove outermost nodes only; their subtrees go with them. They are picked before any
        // is removed, as removing one frees the doomed nodes inside it.
        std::vector<Node*> outermost;
        for (Node* n : doomed) {
            bool inner =
                std::any_of(doomed.begin(), doomed.end(), [&](Node* o) { return o->isAncestorOf(n); });
            if (!inner) outermost.push_back(n);
        }
        for (Node* n : outermost)
            destroyNow(n);
    }
}

void World::destroyNow(Node* node) {
    if (Node* p = node->parent_) {
        auto& sib = p->children_;
        // The parent's list owns the node, so erasing the entry frees it along with its subtree. A
        // node without a parent has no such owner and is deleted directly.
        std::erase_if(sib, [&](auto& c) { return c.get() == node; });
    } else {
        delete node;
    }
}

void World::clearScene() {
    eachService(kSceneUnloadingPhase, [&](WorldService& s) { s.sceneUnloading(); });
    for (auto& ch : sceneRoot_->children())
        collectDestroy(*ch, true);
    for (auto& ch : templateRoot_->children())
        collectDestroy(*ch, false);
    updates_.compact();
    fixedUpdates_.compact();
    lateUpdates_.compact();
    sceneRoot_->children_.clear();
    templateRoot_->children_.clear();
    // Destroys asked for by the handlers above that still point at survivors run now.
    flushDestroys();
    // Entries for the freed nodes and components now read null and are dropped; those of the
    // survivors under the persistent root stay queued.
    std::erase_if(startQueue_, [](const Ref<Behaviour>& r) { return !r; });
    std::erase_if(timedDestroys_, [](const TimedDestroy& d) { return !d.node; });
}

} // namespace candy
