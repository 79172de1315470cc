#pragma once
// Scene nodes: name, tag, active flag, hierarchy, transform and components.

#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/TypeIds.hpp"

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace candy {

class Behaviour;
class World;

class Node : public Object {
  public:
    Node(World& world, std::string name);
    ~Node() override;

    World& world() const { return *world_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    // Own flag, and whether it and all its parents are active in the scene.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // --- Hierarchy ---
    Node* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    Node* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    // Direct child by name, or a path of child names ("Panel/Button").
    Node* findChild(std::string_view path) const;
    // First node of this subtree (itself included) with the name.
    Node* findInSubtree(std::string_view name) const;
    void setParent(Node* parent, bool keepWorld = true);
    bool isAncestorOf(const Node* other) const;
    size_t siblingIndex() const;
    void setSiblingIndex(size_t index);
    std::string path() const;

    // --- Transform ---
    // The world pose (position, rotation, lossy scale) is kept and worked out again only after
    // the node's own local transform, a parent's, or its parent changed.
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    void setLocalPosition(Vector3 p) { changeLocal(localPosition_, p); }
    void setLocalRotation(Quaternion q) { changeLocal(localRotation_, q.normalized()); }
    void setLocalScale(Vector3 s) { changeLocal(localScale_, s); }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vector3 e) { changeLocal(localRotation_, Quaternion::euler(e)); }

    Vector3 position() const { return worldPose().position; }
    Quaternion rotation() const { return worldPose().rotation; }
    Vector3 lossyScale() const { return worldPose().scale; }
    // Goes up whenever the world pose may have changed. What saw the same number before may skip
    // the node (physics and the renderer do); read it before reading the pose.
    std::uint64_t transformVersion() const { return transformVersion_; }
    // Goes up whenever the node's own local position, rotation or scale changes (not when a
    // parent moves): what saw the same number before sees the same local transform.
    std::uint64_t localVersion() const { return localVersion_; }
    // From now on every change of the local transform also bumps the world's
    // watchedLocalChanges() (animators watch the nodes they write; a node stays watched).
    void watchLocalChanges() { watched_ = true; }
    void setPosition(Vector3 p);
    void setRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vector3 e) { setRotation(Quaternion::euler(e)); }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 transformPoint(Vector3 local) const;
    Vector3 inverseTransformPoint(Vector3 world) const;
    Vector3 transformDirection(Vector3 local) const { return rotation() * local; }
    // Turns about the node's own axes (local) by Euler degrees.
    void rotateLocal(Vector3 eulerDegrees) {
        setLocalRotation(localRotation_ * Quaternion::euler(eulerDegrees));
    }
    void rotateAround(Vector3 axisWorld, float degrees);

    // --- Components ---
    const std::vector<std::unique_ptr<Behaviour>>& components() const { return components_; }
    template <class T> T* addComponent();
    Behaviour* addComponent(std::unique_ptr<Behaviour> component, unsigned handlerMask, int executionOrder);
    template <class T> T* getComponent() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;
    template <class T> void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

  private:
    friend class World;
    void refreshActivity(bool parentActive);

    struct WorldPose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale = Vector3::one();
    };
    const WorldPose& worldPose() const {
        if (worldStale_) updateWorldPose();
        return worldPose_;
    }
    void updateWorldPose() const;
    template <class V> void changeLocal(V& local, const V& value) {
        // Bit for bit, so that writing what is there already moves nothing.
        if (std::memcmp(&local, &value, sizeof(V)) == 0) return;
        local = value;
        ++localVersion_;
        if (watched_) noteWatchedChange();
        transformChanged();
    }
    // The node and everything under it must work out their world poses again. A stale node's
    // version already differs from what anyone saw (seeing a version means reading the pose,
    // which makes the node current again), so it needs nothing more.
    void transformChanged() {
        if (!worldStale_) markStale();
    }
    void markStale();
    void noteWatchedChange();

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isRoot_ = false; // one of the world's roots, always active unless it is the template root
    bool destroyQueued_ = false;
    bool watched_ = false;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Behaviour>> components_;
    std::vector<TypeId> componentTypes_; // beside components_: the class id of each
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    mutable WorldPose worldPose_;
    // A stale node's children are stale too, so marking stops at the first stale one.
    mutable bool worldStale_ = true;
    std::uint64_t transformVersion_ = 0;
    std::uint64_t localVersion_ = 0;
};

} // namespace candy

#include "engine/core/Behaviour.hpp"

namespace candy {

template <class T> T* Node::addComponent() {
    return static_cast<T*>(addComponent(std::make_unique<T>(), handlerMaskOf<T>(), executionOrderOf<T>()));
}

template <class T> T* Node::getComponent() const {
    for (size_t i = 0; i < components_.size(); ++i)
        if (T* t = detail::asComponent<T>(componentTypes_[i], components_[i].get())) return t;
    return nullptr;
}

template <class T> T* Node::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto& ch : children_)
        if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> T* Node::getComponentInParent() const {
    for (const Node* n = this; n; n = n->parent_)
        if (auto* t = n->getComponent<T>()) return t;
    return nullptr;
}

template <class T> void Node::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (size_t i = 0; i < components_.size(); ++i)
        if (T* t = detail::asComponent<T>(componentTypes_[i], components_[i].get())) out.push_back(t);
    for (auto& ch : children_)
        ch->getComponentsInChildren<T>(out, includeInactive);
}

} // namespace candy
