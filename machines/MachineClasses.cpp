#include "machines/MachineClasses.hpp"

namespace candy {

void registerMachineClasses() {}

} // namespace candy
