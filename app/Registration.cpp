/*
 * Registers the engine's classes, then the ad kit's and the game's. Each function has a once_flag
 * of its own, so repeated or concurrent calls, in either order, run each group once.
 */
#include "app/Registration.hpp"

#include "adkit/AdkitClasses.hpp"
#include "engine/scene/Registration.hpp"
#include "flow/FlowClasses.hpp"
#include "machines/MachineClasses.hpp"
#include "minigames/MinigameClasses.hpp"
#include "story/StoryClasses.hpp"

#include <mutex>

namespace candy {

void registerEngineClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        registerSceneClasses();
        registerInputClasses();
        registerUiClasses();
        registerPhysicsClasses();
        registerCameraClasses();
        registerRenderClasses();
        registerAnimClasses();
        registerPlatformClasses();
        registerAudioClasses();
        registerAdClasses();
    });
}

void registerAllClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Nesting this call_once is sound because it uses another flag, and it does nothing if the
        // engine classes are already registered.
        registerEngineClasses();
        // The ad kit first: game classes refer to its facade.
        registerAdkitClasses();
        registerFlowClasses();
        registerMachineClasses();
        registerStoryClasses();
        registerMinigameClasses();
    });
}

} // namespace candy
