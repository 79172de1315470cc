#pragma once
// The live (active and enabled) components of one class, kept by the components themselves: they
// join when enabled and leave when disabled, so that the renderer, 3D picking and queries such as
// Camera::main find them without searching the scene every frame.
//
//   void Camera::onEnable() { world().service<LiveComponents<Camera>>().add(this); }

#include "engine/core/World.hpp"

#include <algorithm>
#include <vector>

namespace candy {

// Whether `a` comes before `b` in scene order: depth first through the scene, then through the
// nodes kept across loads, and by component order on one node.
bool comesBeforeInScene(const Behaviour& a, const Behaviour& b);

template <class T> class LiveComponents : public WorldService {
  public:
    explicit LiveComponents(World&) {}

    void add(T* c) {
        if (std::find(items_.begin(), items_.end(), c) != items_.end()) return;
        items_.push_back(c);
        sorted_ = false;
    }
    void remove(const T* c) {
        std::erase(items_, c);
        sorted_ = false;
    }
    // In the order they were enabled.
    const std::vector<T*>& items() const { return items_; }
    // In scene order as it stood when one last joined or left (sorted again only then).
    const std::vector<T*>& inSceneOrder() const {
        if (!sorted_) {
            ordered_ = items_;
            std::stable_sort(ordered_.begin(), ordered_.end(),
                             [](const T* a, const T* b) { return comesBeforeInScene(*a, *b); });
            sorted_ = true;
        }
        return ordered_;
    }

    // The first in scene order of those that pass the test, or null.
    template <class F> T* first(F&& test) const {
        T* best = nullptr;
        for (T* c : items_)
            if (c->isActiveAndEnabled() && test(*c) && (!best || comesBeforeInScene(*c, *best))) best = c;
        return best;
    }

  private:
    std::vector<T*> items_;
    mutable std::vector<T*> ordered_;
    mutable bool sorted_ = true;
};

} // namespace candy
