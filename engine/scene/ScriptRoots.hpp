#pragma once
// Named objects that play scripts reach with "$name" selectors (for example "$ads.bannerVisible"):
// platform services expose their observable state here through the class registry.

#include "engine/core/World.hpp"

#include <map>
#include <string>

namespace candy {

class ClassInfo;

class ScriptRoots : public WorldService {
  public:
    struct Root {
        void* object = nullptr;          // the record or object
        const ClassInfo* info = nullptr; // its registered class (a record or a component class)
    };
    explicit ScriptRoots(World&) {}
    void add(const std::string& name, void* object, const ClassInfo* info) { roots_[name] = {object, info}; }
    void remove(const std::string& name) { roots_.erase(name); }
    const Root* find(const std::string& name) const {
        auto it = roots_.find(name);
        return it == roots_.end() ? nullptr : &it->second;
    }

  private:
    std::map<std::string, Root> roots_;
};

} // namespace candy
