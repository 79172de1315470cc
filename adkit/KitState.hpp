#pragma once
// State fields of the kit's readers that play scripts and tests may read but level data may not
// set (the feeds set them).

#include "engine/scene/ClassRegistry.hpp"

#include <functional>
#include <string>

namespace candy {

template <class T, class V>
void readOnlyState(ClassBuilder<T>& c, const char* name, std::function<V(const T&)> getter) {
    c.template property<V>(name, std::move(getter), [](T&, const V&) {
        return std::string("set from the server's feed, not by level data");
    });
}

template <class T, class V> void readOnlyState(ClassBuilder<T>& c, const char* name, V T::*member) {
    readOnlyState<T, V>(c, name, [member](const T& s) { return s.*member; });
}

} // namespace candy
