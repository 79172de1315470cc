#include "engine/scene/Registration.hpp"

namespace candy {

void registerUiClasses() {}

} // namespace candy
