#pragma once
// Class-wide registered instances ("the one live facade", "the one notification panel"). They
// live in the world, not in statics, so worlds that tests create one after another never share
// one; a class's static Instance(World&) reads them here. A destroyed instance reads as none.

#include "engine/core/Behaviour.hpp"
#include "engine/core/World.hpp"

#include <typeindex>
#include <unordered_map>

namespace candy {

class RegisteredInstances : public WorldService {
  public:
    explicit RegisteredInstances(World&) {}

    template <class T> T* get() const {
        auto it = instances_.find(typeid(T));
        return it == instances_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <class T> void set(T* instance) { instances_[typeid(T)] = Ref<Behaviour>(instance); }

  private:
    std::unordered_map<std::type_index, Ref<Behaviour>> instances_;
};

} // namespace candy
