/*
 * Exposes the two fields of the Mission record by name.
 */
#include "flow/Mission.hpp"

#include "engine/scene/ClassRegistry.hpp"

namespace candy {

void Mission::bind(ClassBuilder<Mission>& c) {
    c.field("Startingstatments", &Mission::Startingstatments);
    c.field("delay", &Mission::delay);
}

} // namespace candy
