#pragma once
// The store that a build targets; it decides the store links and the unit identifiers.

namespace candy {

enum class AndroidStore { Google = 0, Amazon = 1 };

} // namespace candy
