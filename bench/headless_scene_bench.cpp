// Every scene played headless in process, one World::step of 1/60 s per iteration after a
// minute of game time (machines and loads settled, the first story steps done, nothing pressed):
// game seconds per wall second (game_s_per_wall_s), the share of physics steps skipped as still
// (still_share), and the rigid bodies awake after the run (awake_bodies, of bodies). The whole
// process, start-up included, is in bench/whole_process.py.
//
//   build/release/bench/candyshop_bench --benchmark_filter=HeadlessScene

#include "app/Registration.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/scene/SceneLoader.hpp"

#include <benchmark/benchmark.h>

using namespace candy;

namespace {

constexpr double kFrame = 1.0 / 60.0;

void HeadlessScene(benchmark::State& state) {
    registerAllClasses();
    World world;
    world.setHeadless(true);
    world.service<Platform>().install(Settings::defaults(), "");
    auto& loader = world.service<SceneLoader>();
    std::string error;
    const int scene = static_cast<int>(state.range(0));
    if (!loader.configure(CANDY_SOURCE_DIR "/levels", CANDY_SOURCE_DIR "/assets", error) ||
        scene >= loader.sceneCount() || !loader.loadImmediately(scene)) {
        state.SkipWithError("the scene did not load");
        return;
    }
    for (int i = 0; i < 60 * 60; ++i)
        world.step(kFrame);
    PhysicsWorld& physics = world.service<PhysicsWorld>();
    const std::uint64_t skippedBefore = physics.skippedSteps();
    const double fixedBefore = world.clock().fixedTime;
    std::int64_t frames = 0;
    for (auto _ : state) {
        world.step(kFrame);
        ++frames;
    }
    const double steps = (world.clock().fixedTime - fixedBefore) / 0.02;
    double awake = 0, bodies = 0;
    for (const Rigidbody* rb : world.findComponents<Rigidbody>()) {
        if (!rb->isActiveAndEnabled() || rb->isKinematic) continue;
        ++bodies;
        if (!rb->isSleeping()) ++awake;
    }
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(static_cast<double>(frames) * kFrame, benchmark::Counter::kIsRate);
    state.counters["still_share"] =
        steps > 0 ? static_cast<double>(physics.skippedSteps() - skippedBefore) / steps : 0.0;
    state.counters["awake_bodies"] = awake;
    state.counters["bodies"] = bodies;
}
// One benchmark per scene in levels/scenes.json.
const bool registered = [] {
    Json scenes;
    std::string error;
    if (!readJsonFile(CANDY_SOURCE_DIR "/levels/scenes.json", scenes, error)) return false;
    const auto count = static_cast<std::int64_t>(scenes.value("scenes", Json::array()).size());
    if (count > 0)
        benchmark::RegisterBenchmark("HeadlessScene", HeadlessScene)
            ->DenseRange(0, count - 1)
            ->Unit(benchmark::kMicrosecond);
    return true;
}();

} // namespace
