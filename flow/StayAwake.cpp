/*
 * The first instance to be created registers itself in Instances and has its node kept across
 * loads; a later one finds that entry and destroys its own node.
 */
#include "flow/StayAwake.hpp"

#include "engine/core/Instances.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/scene/ClassRegistry.hpp"

namespace candy {

void StayAwake::bind(ClassBuilder<StayAwake>& c) {
    c.property<bool>(
        "created", [](const StayAwake& s) { return s.created(); },
        [](StayAwake&, const bool&) { return std::string("is set by the game, not by level data"); });
}

bool StayAwake::created() const {
    return world().service<Instances>().get<StayAwake>() != nullptr;
}

void StayAwake::onCreate() {
    auto& instances = world().service<Instances>();
    // Must be asked before set(), or the first copy would find itself and go.
    if (instances.get<StayAwake>()) {
        world().destroy(&node());
    } else {
        world().keepAcrossLoads(&node());
        instances.set(this);
    }
    world().service<Platform>().app().setScreenSleepTimeout(AppServices::kSleepNever);
}

} // namespace candy
