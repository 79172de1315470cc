#pragma once
// Behaviour components: attached to a node, called by the world at fixed moments of the frame.
// Every handler is optional; a class overrides only what it needs.

#include "engine/core/Events.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/TypeIds.hpp"
#include "engine/time/Routine.hpp"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace candy {

class Node;
class World;
class Collider;

class Behaviour : public Object {
  public:
    Behaviour() = default;
    ~Behaviour() override;

    Node& node() const { return *node_; }
    World& world() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled and on a node that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    const ClassInfo* classInfo() const override { return class_; }
    // The id of this component's own class (see TypeIds), set when it joins a node.
    TypeId typeId() const { return type_; }
    int executionOrder() const { return order_; }
    unsigned handlerMask() const { return mask_; }

    // Component look-ups on this behaviour's node.
    template <class T> T* getComponent() const;

    // --- Step routines and delayed calls ---
    RoutineHandle startRoutine(Routine routine);
    void stopAllRoutines();
    // Calls the registered operation `operation` (no arguments) after `seconds` of scaled time.
    void invoke(std::string_view operation, float seconds);
    void invoke(std::function<void()> call, float seconds);
    void cancelInvoke();

    void logLine(std::string_view text) const;
    void logError(std::string_view text) const;

    // --- Handlers ---
    virtual void onCreate() {}  // first time the node is active in the scene
    virtual void onEnable() {}  // every time it becomes active and enabled
    virtual void onDisable() {} // every time it stops being active and enabled
    virtual void onStart() {}   // once, before its first update
    virtual void onUpdate() {}
    virtual void onFixedUpdate() {}
    virtual void onLateUpdate() {}
    virtual void onDestroy() {}

    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}

    // Pointer on this node's 3D collision volume.
    virtual void onMouseDown() {}
    virtual void onMouseDrag() {}
    virtual void onMouseUp() {}

    // User-interface pointer events.
    virtual void onPointerDown(PointerEvent&) {}
    virtual void onPointerUp(PointerEvent&) {}
    virtual void onPointerClick(PointerEvent&) {}
    virtual void onPointerEnter(PointerEvent&) {}
    virtual void onPointerExit(PointerEvent&) {}
    virtual void onBeginDrag(PointerEvent&) {}
    virtual void onDrag(PointerEvent&) {}
    virtual void onEndDrag(PointerEvent&) {}
    virtual void onDrop(PointerEvent&) {}

  private:
    friend class Node;
    friend class World;
    friend class BehaviourList;
    friend class ClassRegistry;

    Node* node_ = nullptr;
    const ClassInfo* class_ = nullptr;
    TypeId type_ = TypeIds::kNone;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false; // active, enabled and created
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    int order_ = 0;
    unsigned mask_ = kHandlesAll;
    std::uint64_t seq_ = 0;
    unsigned listed_ = 0; // bits of the update lists that hold this behaviour
    unsigned inList_ = 0; // bits of the update lists it should run in
    std::vector<std::shared_ptr<RoutineState>> routines_;
};

// Which handlers T overrides, worked out from the types of its member function pointers:
// a handler that T (or a base between it and Behaviour) declares has a different class type.
template <class T> constexpr unsigned handlerMaskOf() {
    unsigned m = 0;
    auto has = [](auto ptr, auto base) { return !std::is_same_v<decltype(ptr), decltype(base)>; };
    if (has(&T::onUpdate, &Behaviour::onUpdate)) m |= kHandlesUpdate;
    if (has(&T::onFixedUpdate, &Behaviour::onFixedUpdate)) m |= kHandlesFixedUpdate;
    if (has(&T::onLateUpdate, &Behaviour::onLateUpdate)) m |= kHandlesLateUpdate;
    if (has(&T::onPointerDown, &Behaviour::onPointerDown)) m |= kHandlesPointerDown;
    if (has(&T::onPointerUp, &Behaviour::onPointerUp)) m |= kHandlesPointerUp;
    if (has(&T::onPointerClick, &Behaviour::onPointerClick)) m |= kHandlesPointerClick;
    if (has(&T::onPointerEnter, &Behaviour::onPointerEnter)) m |= kHandlesPointerEnter;
    if (has(&T::onPointerExit, &Behaviour::onPointerExit)) m |= kHandlesPointerExit;
    if (has(&T::onBeginDrag, &Behaviour::onBeginDrag)) m |= kHandlesBeginDrag;
    if (has(&T::onDrag, &Behaviour::onDrag)) m |= kHandlesDrag;
    if (has(&T::onEndDrag, &Behaviour::onEndDrag)) m |= kHandlesEndDrag;
    if (has(&T::onDrop, &Behaviour::onDrop)) m |= kHandlesDrop;
    if (has(&T::onMouseDown, &Behaviour::onMouseDown)) m |= kHandlesMouseDown;
    if (has(&T::onMouseDrag, &Behaviour::onMouseDrag)) m |= kHandlesMouseDrag;
    if (has(&T::onMouseUp, &Behaviour::onMouseUp)) m |= kHandlesMouseUp;
    return m;
}

// A class may declare `static constexpr int kExecutionOrder = N;` (lower runs first, default 0).
template <class T> constexpr int executionOrderOf() {
    if constexpr (requires { T::kExecutionOrder; })
        return T::kExecutionOrder;
    else
        return 0;
}

namespace detail {
// `b` (whose own class has id `own`) as a T, or null; no dynamic_cast once the pair is known.
template <class T> T* asComponent(TypeId own, const Behaviour* b) {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<U, Behaviour>) {
        return const_cast<Behaviour*>(b);
    } else {
        if (own == TypeIds::kNone) return dynamic_cast<U*>(const_cast<Behaviour*>(b)); // on no node yet
        if (!TypeIds::is<U>(own, b)) return nullptr;
        if constexpr (std::is_base_of_v<Behaviour, U>)
            return static_cast<U*>(const_cast<Behaviour*>(b));
        else
            return dynamic_cast<U*>(const_cast<Behaviour*>(b)); // an interface beside Behaviour
    }
}
} // namespace detail

// The component as a T, or null: the type-id check of getComponent, for code that walks a
// node's components itself.
template <class T> T* componentCast(Behaviour* b) {
    return b ? detail::asComponent<T>(b->typeId(), b) : nullptr;
}
template <class T> const T* componentCast(const Behaviour* b) {
    return b ? detail::asComponent<T>(b->typeId(), b) : nullptr;
}

} // namespace candy

#include "engine/core/Node.hpp"

template <class T> T* candy::Behaviour::getComponent() const {
    return node_->getComponent<T>();
}
