#pragma once

namespace candy {

// Registers every engine class once; safe to call again.
void registerEngineClasses();
// Registers every engine and game class once; safe to call again.
void registerAllClasses();

} // namespace candy
