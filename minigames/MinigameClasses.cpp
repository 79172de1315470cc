#include "minigames/MinigameClasses.hpp"

namespace candy {

void registerMinigameClasses() {}

} // namespace candy
