#include "engine/scene/Registration.hpp"

namespace candy {

void registerInputClasses() {}

} // namespace candy
