#include "engine/ui/ParentalGate.hpp"

#include "engine/core/Log.hpp"

namespace candy {

bool ParentalGate::openAfterGate(std::string url) {
    if (isShowing() || url.empty()) return false;
    pendingURL_ = std::move(url);
    world_.log().line("parental gate asked for " + pendingURL_);
    return true;
}

} // namespace candy
