/*
 * Supplies the bind function, empty because there are no fields.
 */
#include "flow/NewBehaviourScript.hpp"

#include "engine/scene/ClassRegistry.hpp"

namespace candy {

void NewBehaviourScript::bind(ClassBuilder<NewBehaviourScript>&) {}

} // namespace candy
