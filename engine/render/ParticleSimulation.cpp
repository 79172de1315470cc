#include "engine/render/ParticleSimulation.hpp"

#include "engine/render/ParticleSystem.hpp"

#include <algorithm>

namespace candy {

void ParticleSimulation::add(ParticleSystem* system) {
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.emplace_back(system);
}

void ParticleSimulation::remove(ParticleSystem* system) {
    std::erase_if(systems_, [system](const Ref<ParticleSystem>& r) { return r.get() == system || !r; });
}

void ParticleSimulation::animate() {
    const float dt = world_.clock().deltaTime;
    std::erase_if(systems_, [](const Ref<ParticleSystem>& r) { return !r; });
    // A copy: a system stepped here may not change the list, but one destroyed by a handler may.
    // The copy keeps its storage from frame to frame, so a shown effect allocates nothing here.
    stepping_.assign(systems_.begin(), systems_.end());
    for (auto& r : stepping_)
        if (ParticleSystem* ps = r.get(); ps && ps->isActiveAndEnabled()) ps->simulate(dt);
    stepping_.clear();
}

} // namespace candy
