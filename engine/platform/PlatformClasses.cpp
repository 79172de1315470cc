#include "engine/scene/Registration.hpp"

namespace candy {

void registerPlatformClasses() {}

} // namespace candy
