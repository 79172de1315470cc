// The browser makes its WebGL context itself: there is no driver to load ahead.
#include "engine/gl/DriverPreload.hpp"

namespace candy::gl {

void startDriverPreload() {}
void awaitDriverPreload() {}
void endDriverPreload() {}

} // namespace candy::gl
