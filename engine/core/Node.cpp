/*
 * Implements the scene tree: each node owns its children and components, holds a local transform,
 * and works out its world transform only when needed. A transform change marks the node and what
 * lies under it as stale, and updateWorldPose() later rebuilds the pose from the parent's.
 * Activity flows down in the same way, a node being active only if it and its parent are. Changes
 * of structure and activity are reported to the world, which deals with the components.
 */
#include "engine/core/Node.hpp"

#include "engine/core/World.hpp"

#include <algorithm>

namespace candy {

Node::Node(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transformVersion_(world.nextTransformVersion()) {}

Node::~Node() {
    // Children first, then own components; the world has already run their handlers.
    world_->hierarchyChanged();
    children_.clear();
    components_.clear();
    componentTypes_.clear();
}

void Node::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_->nodeActivityChanged(*this);
}

void Node::refreshActivity(bool parentActive) {
    bool now = activeSelf_ && parentActive;
    // If the result is the same, nothing below can differ either, so the whole subtree is skipped.
    // A child switched off by itself stays inactive when its parent comes on.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now) {
        for (auto& c : components_)
            world_->componentAdded(*c);
    } else {
        for (auto& c : components_)
            world_->componentEnabledChanged(*c);
    }
    for (auto& ch : children_)
        ch->refreshActivity(now);
}

// Follows names separated by slashes, taking the first child that matches at each level without
// going back to try a later namesake. An empty path gives this node, and a slash at the end
// changes nothing.
Node* Node::findChild(std::string_view path) const {
    const Node* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Node* next = nullptr;
        for (auto& ch : at->children_) {
            if (ch->name_ == part) {
                next = ch.get();
                break;
            }
        }
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Node*>(at);
}

Node* Node::findInSubtree(std::string_view name) const {
    // The node itself counts, then each child's subtree is searched to its end before the next
    // child.
    if (name_ == name) return const_cast<Node*>(this);
    for (auto& ch : children_)
        if (Node* n = ch->findInSubtree(name)) return n;
    return nullptr;
}

bool Node::isAncestorOf(const Node* other) const {
    // Starts at the parent, so a node is not its own ancestor; null gives false.
    for (const Node* n = other ? other->parent_ : nullptr; n; n = n->parent_)
        if (n == this) return true;
    return false;
}

size_t Node::siblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return i;
    return 0;
}

void Node::setSiblingIndex(size_t index) {
    if (!parent_) return;
    world_->hierarchyChanged();
    auto& sib = parent_->children_;
    size_t from = siblingIndex();
    // The index is the place after the move: in A, B, C, moving A to 2 (or to 9, clamped to 2)
    // gives B, C, A.
    index = std::min(index, sib.size() - 1);
    auto owned = std::move(sib[from]);
    sib.erase(sib.begin() + static_cast<std::ptrdiff_t>(from));
    sib.insert(sib.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
}

std::string Node::path() const {
    std::string p = name_;
    // Stops below the root, whose name is not part of the path.
    for (const Node* n = parent_; n && !n->isRoot_; n = n->parent_)
        p = n->name_ + "/" + p;
    return p;
}

void Node::setParent(Node* parent, bool keepWorld) {
    // Moving a node under itself or its own descendant would make a loop that owns itself and
    // hangs the walks up the parents.
    if (parent == parent_ || parent == this || isAncestorOf(parent) || isRoot_) return;
    // Read before the parent changes, since afterwards these would be worked out from the new one.
    Vector3 pos = position();
    Quaternion rot = rotation();
    Vector3 scl = lossyScale();

    std::unique_ptr<Node> self;
    if (parent_) {
        auto& sib = parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [&](auto& p) { return p.get() == this; });
        // Ownership is taken out first; erasing the entry while it still owned the node would
        // destroy it.
        self = std::move(*it);
        sib.erase(it);
    } else {
        // A detached node becomes owned by its first parent; the world released ownership.
        self.reset(this);
    }
    if (!parent) parent = world_->sceneRoot();
    parent_ = parent;
    parent->children_.push_back(std::move(self));

    // Must come before the world values are set again, as the pose kept so far belongs to the old
    // parent.
    transformChanged();
    if (keepWorld) {
        setPosition(pos);
        setRotation(rot);
        Vector3 ps = parent_->lossyScale();
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        // World scale 2 under a parent of scale 4 needs local scale 0.5. Where the parent's scale
        // is 0 no local value can restore it, so the world value is kept as the local one.
        changeLocal(localScale_, Vector3{div(scl.x, ps.x), div(scl.y, ps.y), div(scl.z, ps.z)});
    }
    world_->nodeActivityChanged(*this);
}

void Node::updateWorldPose() const {
    if (!parent_) {
        worldPose_ = {localPosition_, localRotation_, localScale_};
    } else {
        // The same arithmetic as walking up the parents each time, so the values are the same.
        const WorldPose& p = parent_->worldPose();
        // The parent's scale applies first, then its rotation, then its position: with the parent
        // at x 10, scale 2 and unrotated, local x 1 lands at 12.
        worldPose_.position = p.position + p.rotation * scale(p.scale, localPosition_);
        worldPose_.rotation = p.rotation * localRotation_;
        worldPose_.scale = scale(p.scale, localScale_);
    }
    worldStale_ = false;
}

// Computes no pose; it only flags this node and passes the change down, and updateWorldPose()
// clears the flag.
void Node::markStale() {
    transformVersion_ = world_->nextTransformVersion();
    worldStale_ = true;
    for (auto& ch : children_)
        ch->transformChanged();
}

void Node::noteWatchedChange() {
    world_->watchedLocalChanged();
}

void Node::setPosition(Vector3 p) {
    changeLocal(localPosition_, parent_ ? parent_->inverseTransformPoint(p) : p);
}

void Node::setRotation(Quaternion q) {
    // Normalized so that rounding errors don't build up over many turns.
    changeLocal(localRotation_, (parent_ ? parent_->rotation().inverse() * q : q).normalized());
}

Vector3 Node::transformPoint(Vector3 local) const {
    return position() + rotation() * scale(lossyScale(), local);
}

Vector3 Node::inverseTransformPoint(Vector3 world) const {
    // Undoes transformPoint() in reverse order: position, rotation, then scale. An axis of scale 0
    // can't be undone and gives 0 instead of a division by zero.
    Vector3 d = rotation().inverse() * (world - position());
    Vector3 s = lossyScale();
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {div(d.x, s.x), div(d.y, s.y), div(d.z, s.z)};
}

void Node::rotateAround(Vector3 axisWorld, float degrees) {
    Quaternion q = Quaternion::angleAxis(degrees, axisWorld);
    // The turn multiplies on the left, so the axis is in world space; the position stays put.
    setRotation(q * rotation());
}

// Takes ownership and returns a plain pointer, which stays good when components_ grows because
// only the owning pointers move.
Behaviour* Node::addComponent(std::unique_ptr<Behaviour> component, unsigned handlerMask,
                              int executionOrder) {
    Behaviour* b = component.get();
    b->node_ = this;
    // A component the registry made knows its class and id already; one made in code finds its
    // class (if registered) by its id.
    if (!b->class_) {
        b->type_ = TypeIds::of(typeid(*b));
        b->class_ = TypeIds::registered(b->type_);
    } else if (b->type_ == TypeIds::kNone) {
        b->type_ = TypeIds::of(typeid(*b));
    }
    b->mask_ = handlerMask;
    b->order_ = executionOrder;
    b->seq_ = world_->nextSequence();
    components_.push_back(std::move(component));
    // Pushed together with the component, so both lists share one index.
    componentTypes_.push_back(b->type_);
    // Comes last, when the fields above are set. On an inactive node the call waits until
    // refreshActivity() turns the node on.
    if (activeInHierarchy_) world_->componentAdded(*b);
    return b;
}

} // namespace candy
