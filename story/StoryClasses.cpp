#include "story/StoryClasses.hpp"

namespace candy {

void registerStoryClasses() {}

} // namespace candy
