#include "engine/scene/Registration.hpp"

namespace candy {

void registerPhysicsClasses() {}

} // namespace candy
