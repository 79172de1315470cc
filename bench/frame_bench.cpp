// Cost of one headless frame with many idle components, and with many waiting routines.

#include "app/Registration.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/World.hpp"

#include <benchmark/benchmark.h>

using namespace candy;

namespace {

struct Idle : Behaviour {};

struct EmptyUpdate : Behaviour {
    // Gives the compiler a use of the object, so the body is not optimised to nothing.
    void onUpdate() override { benchmark::DoNotOptimize(this); }
};

struct Waiting : Behaviour {
    // A billion seconds is about 60 billion of these frames, so no routine wakes during the
    // benchmark.
    Routine waitLong() { co_await seconds(1e9); }
    Routine everyFrame() {
        for (;;)
            co_await nextFrame();
    }
};

void FrameWithIdleComponents(benchmark::State& state) {
    World world;
    for (int i = 0; i < 10000; ++i)
        world.createNode("n")->addComponent<Idle>();
    // One step before timing keeps the components' first frame out of the measured loop.
    world.step(1.0 / 60.0);
    for (auto _ : state)
        world.step(1.0 / 60.0);
}
BENCHMARK(FrameWithIdleComponents);

void FrameWithEmptyUpdates(benchmark::State& state) {
    World world;
    for (int i = 0; i < 10000; ++i)
        world.createNode("n")->addComponent<EmptyUpdate>();
    world.step(1.0 / 60.0);
    for (auto _ : state)
        world.step(1.0 / 60.0);
}
BENCHMARK(FrameWithEmptyUpdates);

void FrameWithWaitingRoutines(benchmark::State& state) {
    World world;
    auto* w = world.createNode("n")->addComponent<Waiting>();
    // All 10000 routines sit on one component, so the figure reflects the routines rather than the
    // number of components.
    for (int i = 0; i < 10000; ++i)
        w->startRoutine(w->waitLong());
    world.step(1.0 / 60.0);
    for (auto _ : state)
        world.step(1.0 / 60.0);
}
BENCHMARK(FrameWithWaitingRoutines);

void FrameWithRoutinesResumingEveryFrame(benchmark::State& state) {
    World world;
    auto* w = world.createNode("n")->addComponent<Waiting>();
    // Unlike the long waits above, each of these loops asks only for the next frame, so the
    // measured step includes resuming and suspending them.
    for (int i = 0; i < 10000; ++i)
        w->startRoutine(w->everyFrame());
    world.step(1.0 / 60.0);
    for (auto _ : state)
        world.step(1.0 / 60.0);
}
BENCHMARK(FrameWithRoutinesResumingEveryFrame);

} // namespace
