/*
 * Registers the bus enum and the Sound component with the shared class registry, under the names
 * given here.
 */
#include "engine/audio/Sound.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/Registration.hpp"

namespace candy {

void registerAudioClasses() {
    auto& r = ClassRegistry::instance();
    r.addEnum<AudioBus>("AudioBus",
                        {{"Music", AudioBus::Music}, {"Sound", AudioBus::Sound}, {"Voice", AudioBus::Voice}});
    r.add<Sound>("Sound");
}

} // namespace candy
