#include "engine/scene/Registration.hpp"

namespace candy {

void registerRenderClasses() {}

} // namespace candy
