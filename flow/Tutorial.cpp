/*
 * Registers itself in Instances on creation and hides its node. Callers find it through
 * Instance(), and Show() and Hide() do no more than set the node's active flag.
 */
#include "flow/Tutorial.hpp"

#include "engine/core/Instances.hpp"
#include "engine/scene/ClassRegistry.hpp"

namespace candy {

void Tutorial::bind(ClassBuilder<Tutorial>& c) {
    c.op("Show", &Tutorial::Show);
    c.op("Hide", &Tutorial::Hide);
}

Tutorial* Tutorial::Instance(World& world) {
    return world.service<Instances>().get<Tutorial>();
}

void Tutorial::onCreate() {
    world().service<Instances>().set(this);
    node().setActive(false);
}

void Tutorial::Show() {
    node().setActive(true);
}

void Tutorial::Hide() {
    node().setActive(false);
}

} // namespace candy
