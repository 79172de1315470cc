#pragma once

namespace candy {

// Registers this folder's components, records and enumerations with the class registry.
void registerMachineClasses();

} // namespace candy
