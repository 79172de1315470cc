#include "engine/scene/Registration.hpp"

namespace candy {

void registerCameraClasses() {}

} // namespace candy
