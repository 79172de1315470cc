#pragma once
// Start-up registration of the engine's component and asset classes, one function per module
// (registerEngineClasses, in app/Registration.hpp, calls them all once).

namespace candy {

void registerSceneClasses();
void registerInputClasses();
void registerUiClasses();
void registerPhysicsClasses();
void registerCameraClasses();
void registerRenderClasses();
void registerAnimClasses();
void registerPlatformClasses();
void registerAudioClasses();
void registerAdClasses();

} // namespace candy
