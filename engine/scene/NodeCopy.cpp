/*
 * Copies a node tree in two passes. The first clones nodes and components and notes each original
 * with its copy; the second copies field values, sending references through that map so that those
 * into the tree lead to the copies. The map must be sealed between the passes, because lookups are
 * binary searches. World::instantiate runs the same copier and then attaches the result to the
 * scene.
 */
#include "engine/scene/NodeCopy.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <functional>

namespace candy {

Object* CopyMap::copyOf(Object* original) const {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), original, [](const auto& pair, const Object* o) {
        // std::less gives unrelated pointers a total order, which the plain operator does not
        // promise; seal() must sort by the same order.
        return std::less<>()(pair.first, o);
    });
    return it != pairs_.end() && it->first == original ? it->second : original;
}

void CopyMap::seal() {
    std::sort(pairs_.begin(), pairs_.end(),
              [](const auto& a, const auto& b) { return std::less<>()(a.first, b.first); });
}

std::unique_ptr<Node> NodeCopier::copy(const Node& original) {
    auto root = original.world().createDetachedNode(original.name());
    copyInto(original, *root);
    return root;
}

void NodeCopier::copyInto(const Node& original, Node& target) {
    // Forgets the previous copy, so one copier can be used again.
    map_.clear();
    components_.clear();
    // The target's own name, tag, active flag and pose are overwritten here; a caller that wants
    // to keep them has to save them first.
    target.setName(original.name());
    target.setTag(original.tag());
    target.setActive(original.activeSelf());
    target.setLocalPosition(original.localPosition());
    target.setLocalRotation(original.localRotation());
    target.setLocalScale(original.localScale());
    cloneStructure(original, target);
    map_.seal();
    copyFields();
}

void NodeCopier::cloneStructure(const Node& from, Node& to) {
    map_.add(&from, &to);
    auto& registry = ClassRegistry::instance();
    for (auto& c : from.components()) {
        const ClassInfo* info = c->classInfo();
        if (!info || !info->createComponent) {
            // The component is skipped and gets no map entry, so references to it keep pointing at
            // the original.
            log_.error(fmt::format("Cannot copy an unregistered component on {}", from.path()));
            continue;
        }
        auto made = registry.createComponent(*info);
        Behaviour* raw = made.get();
        // Fields are set before the copy is attached to an active node, so onCreate sees them.
        components_.emplace_back(c.get(), raw);
        map_.add(c.get(), raw);
        to.addComponent(std::move(made), info->handlerMask, info->executionOrder);
    }
    for (auto& ch : from.children()) {
        auto child = to.world().createDetachedNode(ch->name());
        Node* raw = child.release();
        raw->setTag(ch->tag());
        raw->setActive(ch->activeSelf());
        raw->setParent(&to, false);
        raw->setLocalPosition(ch->localPosition());
        raw->setLocalRotation(ch->localRotation());
        raw->setLocalScale(ch->localScale());
        cloneStructure(*ch, *raw);
    }
}

void NodeCopier::copyFields() {
    // Remapping waits until the whole tree is cloned, since a field may point at a node or
    // component that comes later in it.
    Remap remap = [this](Object* o) { return map_.copyOf(o); };
    for (auto& [src, dst] : components_) {
        const ClassInfo* info = src->classInfo();
        // The cast only satisfies fromObject's parameter type; the source object is passed on as
        // the one read from.
        void* s = info->fromObject(const_cast<Behaviour*>(src));
        void* d = info->fromObject(dst);
        info->forEachField([&](const FieldInfo& f) { f.copy(d, s, remap); });
    }
}

namespace {

// Copies and attaches inactive-first, so that handlers run once, with the final pose in place.
Node* attachCopy(World& world, const Node& original, Node* parent, const Vector3* position,
                 const Quaternion* rotation) {
    NodeCopier copier(world.log());
    Node* raw = copier.copy(original).release();
    // Remembered so that a copy of an inactive original ends up inactive too.
    bool wasActive = raw->activeSelf();
    raw->setActive(false);
    raw->setParent(parent ? parent : world.sceneRoot(), false);
    if (position) raw->setPosition(*position);
    if (rotation) raw->setRotation(*rotation);
    raw->setActive(wasActive);
    return raw;
}

} // namespace

// Instantiation lives here because it needs the registry to copy field values.
Node* World::instantiate(const Node& original, Node* parent, Vector3 position, Quaternion rotation) {
    return attachCopy(*this, original, parent, &position, &rotation);
}

Node* World::instantiate(const Node& original, Node* parent) {
    // Without a position and rotation, the local pose copied from the original is left as it is.
    return attachCopy(*this, original, parent, nullptr, nullptr);
}

} // namespace candy
