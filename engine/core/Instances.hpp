#pragma once
// Class-wide registered instances ("the one live component of a class"), kept in the running
// world rather than in globals, so that every world — and every test — starts with none.
//
//   Instances& in = world.service<Instances>();
//   if (!in.get<Tutorial>()) in.set(this);

#include "engine/core/Behaviour.hpp"
#include "engine/core/World.hpp"

#include <typeindex>
#include <unordered_map>

namespace candy {

class Instances : public WorldService {
  public:
    explicit Instances(World&) {}

    // The registered instance of T, or null when none was registered or it was destroyed.
    template <class T> T* get() const {
        auto it = refs_.find(typeid(T));
        return it == refs_.end() ? nullptr : componentCast<T>(it->second.get());
    }
    template <class T> void set(T* instance) { refs_[typeid(T)] = Ref<Behaviour>(instance); }
    // Clears the registration if `instance` is the registered one.
    template <class T> void clear(T* instance) {
        auto it = refs_.find(typeid(T));
        if (it != refs_.end() && it->second.get() == instance) refs_.erase(it);
    }

  private:
    std::unordered_map<std::type_index, Ref<Behaviour>> refs_;
};

} // namespace candy
