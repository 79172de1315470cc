#include "flow/FlowClasses.hpp"

namespace candy {

void registerFlowClasses() {}

} // namespace candy
