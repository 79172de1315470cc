/*
 * Exposes the list of Mission records by name.
 */
#include "flow/MissionAI.hpp"

#include "engine/scene/ClassRegistry.hpp"

namespace candy {

void MissionAI::bind(ClassBuilder<MissionAI>& c) {
    c.field("mission", &MissionAI::mission);
}

} // namespace candy
