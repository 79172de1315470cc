#pragma once
// State that a kit component sets itself: readable by play scripts and tests through the class
// registry, refused with `why` when level data or a script tries to set it.

#include "engine/scene/ClassRegistry.hpp"

#include <functional>
#include <string>

namespace candy {

template <class C, class V>
void readOnlyField(ClassBuilder<C>& c, const char* name, V C::*member, const char* why) {
    c.template property<V>(
        name, [member](const C& s) { return s.*member; }, [why](C&, const V&) { return std::string(why); });
}

// The same for state read through a function (kept elsewhere, or worked out).
template <class C, class V>
void readOnlyField(ClassBuilder<C>& c, const char* name, std::function<V(const C&)> getter, const char* why) {
    c.template property<V>(name, std::move(getter), [why](C&, const V&) { return std::string(why); });
}

} // namespace candy
