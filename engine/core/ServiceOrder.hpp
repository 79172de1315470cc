#pragma once
// The one list of the engine's services, in the order in which they take part in every phase of
// the frame (WorldService), whenever each was created: a scene that happens to load first cannot
// change it. Services that are not listed (a game's or a test's) follow the listed ones, in the
// order in which they were made.
//
// Why this order:
// - the platform, script roots, ad and analytics clients come first: the game sets them up before
//   any scene, and a full-screen ad's close button takes a press before anything under it;
// - the scene loader, asset store, sky and primitive meshes serve scenes as they load;
// - keyboard axes, then the user interface (layout, and whether the pointer is over it), then the
//   on-screen controls: every source of input has written its axes before the physics steps;
// - physics steps; pointer picking in 3D after the user interface has taken its touches;
// - tweens, then animators (an animated property follows its animator), then particles, which
//   start from where their nodes stand once both have moved them.
//
// The game makes its keyboard axes when it sets up (app/Game.cpp), so keys reach the named axes
// with or without a window; the others are made when first needed.

#include <type_traits>

namespace candy {

class Platform;
class ScriptRoots;
class AdClient;
class AnalyticsClient;
class SceneLoader;
class AssetStore;
class Sky;
class PrimitiveMeshes;
class Instances;
class KeyboardAxes;
class UiEventSystem;
class OnScreenControls;
class PhysicsWorld;
class PointerPicking;
class Tweens;
class Animators;
class ParticleSimulation;

template <class... S> struct ServiceList {};

using EngineServiceOrder =
    ServiceList<Platform, ScriptRoots, AdClient, AnalyticsClient, SceneLoader, AssetStore, Sky,
                PrimitiveMeshes, Instances, KeyboardAxes, UiEventSystem, OnScreenControls, PhysicsWorld,
                PointerPicking, Tweens, Animators, ParticleSimulation>;

namespace detail {
template <class S, class... L> constexpr int serviceIndex(ServiceList<L...>) {
    int i = 0, found = sizeof...(L);
    ((std::is_same_v<S, L> ? (found = i, ++i) : ++i), ...);
    return found;
}
} // namespace detail

// The service's place in EngineServiceOrder; unlisted services share the place after the last.
template <class S> constexpr int serviceRank() {
    return detail::serviceIndex<S>(EngineServiceOrder{});
}

} // namespace candy
