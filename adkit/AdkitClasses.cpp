#include "adkit/AdkitClasses.hpp"

namespace candy {

void registerAdkitClasses() {}

} // namespace candy
