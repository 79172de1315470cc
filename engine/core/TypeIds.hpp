#pragma once
// Small integer ids for the classes of components, so that finding a component by type is an
// array look-up instead of a dynamic_cast over every component of a node.
//
// Every class registered in the class registry gets its id at registration (ClassInfo::typeId);
// a class built only in code (a test's behaviour, say) gets one the first time it is seen. A node
// keeps the id of each component beside it. Whether objects of one class are also of another is
// learnt once per pair of ids, from the first such object, and kept.
//
// Like the class registry, the table is process-wide: class ids describe the program's classes,
// not a world, and are only read and extended on the main thread.

#include <cstdint>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace candy {

class Behaviour;
class ClassInfo;

using TypeId = std::uint32_t;

class TypeIds {
  public:
    static constexpr TypeId kNone = 0;

    // The id of a class, made the first time it is asked for.
    static TypeId of(std::type_index type);
    template <class T> static TypeId of() {
        static const TypeId id = of(typeid(std::remove_cv_t<T>));
        return id;
    }

    // The class registry's description of the class with this id: filed by the registry when it
    // registers the class, so that a node finds it without knowing the registry; null for a
    // class built only in code.
    static const ClassInfo* registered(TypeId id);
    static void fileRegistered(TypeId id, const ClassInfo* info);

    // Whether an object whose own class has id `own` is a T; `object` is one such object.
    template <class T> static bool is(TypeId own, const Behaviour* object) {
        const TypeId query = of<T>();
        if (own == query) return true;
        if (own < relation_.size() && query < relation_[own].size()) {
            const std::int8_t known = relation_[own][query];
            if (known) return known > 0;
        }
        return learn(own, query, dynamic_cast<const std::remove_cv_t<T>*>(object) != nullptr);
    }

  private:
    static bool learn(TypeId own, TypeId query, bool answer);
    static std::vector<const ClassInfo*> registered_; // by id
    // [own][query]: 1 yes, -1 no, 0 not known yet.
    static std::vector<std::vector<std::int8_t>> relation_;
};

} // namespace candy
