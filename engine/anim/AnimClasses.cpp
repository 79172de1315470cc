#include "engine/scene/Registration.hpp"

namespace candy {

void registerAnimClasses() {}

} // namespace candy
