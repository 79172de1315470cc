#pragma once
// Start-up registration of the engine's component and asset classes, one function per module.

namespace candy {

void registerEngineClasses(); // calls all of the below once

void registerSceneClasses();
void registerInputClasses();
void registerUiClasses();
void registerPhysicsClasses();
void registerCameraClasses();
void registerRenderClasses();
void registerAnimClasses();
void registerPlatformClasses();
void registerAudioClasses();

} // namespace candy
