// Frame time of a scene drawn at 1280x720 by a hidden display (software OpenGL, llvmpipe, where
// no GPU is present): the world's frame plus the drawing, waited for with glFinish.
//
// The CPU column is the whole process's (the rasteriser's threads included): on n cores a frame
// cannot take less than CPU / n.
//
// To see what two cores give:  LP_NUM_THREADS=2 taskset -c 0,1 build/release/bench/candyshop_bench
//                              --benchmark_filter=Render

#include "app/Registration.hpp"
#include "engine/ads/AdOverlay.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/World.hpp"
#include "engine/gl/Display.hpp"
#include "engine/scene/SceneLoader.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <sys/resource.h>

using namespace candy;

namespace {

const std::string kAssets = std::string(CANDY_SOURCE_DIR) + "/assets";

bool openDisplay(Display& display, bool shadows, benchmark::State& state, float viewScale = 1) {
    DisplayOptions o;
    o.viewScale = viewScale;
    o.width = 1280;
    o.height = 720;
    o.hidden = true;
    o.shadows = shadows;
    o.assetRoot = kAssets;
    std::string error;
    if (!display.open(o, error)) {
        state.SkipWithError(("no offscreen OpenGL: " + error).c_str());
        return false;
    }
    return addAdOverlay(display, o.assetRoot);
}

// Frames after `warmUp` frames (the first ones upload meshes, textures and texts).
void timeFrames(benchmark::State& state, World& world, Display& display, int warmUp = 10) {
    world.setRenderCallback([&] { display.render(world); });
    for (int i = 0; i < warmUp; ++i)
        world.step(1.0 / 60.0);
    display.finish();
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    for (auto _ : state) {
        world.step(1.0 / 60.0);
        display.finish();
    }
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    // Pages the process touched for the first time (or again after handing them back).
    state.counters["faults_per_frame"] =
        static_cast<double>(after.ru_minflt - before.ru_minflt) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(display.driverName());
    world.setRenderCallback(nullptr);
}

void RenderDemoScene(benchmark::State& state) {
    registerAllClasses();
    Display display;
    if (!openDisplay(display, state.range(0) != 0, state)) return;
    World world;
    world.input().setScreenSize({1280, 720});
    BuiltScene scene;
    std::string error;
    if (!SceneLoader::buildFile(world, std::string(CANDY_SOURCE_DIR) + "/tests/fixtures/render_demo.json",
                                kAssets, scene, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto& root : scene.roots)
        root.release()->setParent(world.sceneRoot(), false);
    timeFrames(state, world, display);
}
BENCHMARK(RenderDemoScene)
    ->ArgName("shadows")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The level data drawn: the checkout's levels/, or the folder CANDY_BENCH_LEVELS names (to hold
// one build against older level data, e.g. levels/ of an earlier commit unpacked by git archive).
std::string levelsDir() {
    const char* other = std::getenv("CANDY_BENCH_LEVELS");
    return other && *other ? std::string(other) : std::string(CANDY_SOURCE_DIR) + "/levels";
}

// Loads the scene of `buildIndex` from levels/scenes.json; skips the benchmark when it cannot.
bool loadLevel(benchmark::State& state, World& world, int buildIndex, const char* name) {
    auto& loader = world.service<SceneLoader>();
    std::string error;
    if (!loader.configure(levelsDir(), kAssets, error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    if (loader.sceneCount() <= buildIndex || !loader.loadImmediately(buildIndex)) {
        state.SkipWithError((std::string(name) + " is not in levels/scenes.json yet").c_str());
        return false;
    }
    return true;
}

// Level 1 is build index 3 of levels/scenes.json. Arguments: shadows on or off, and the seconds
// played before timing (0: the opening, with its full-screen fade; 3: the story under way; 40: the
// camera at the counter, the first customer asking).
void RenderLevel1(benchmark::State& state) {
    registerAllClasses();
    Display display;
    if (!openDisplay(display, state.range(0) != 0, state)) return;
    World world;
    world.input().setScreenSize({1280, 720});
    if (!loadLevel(state, world, 3, "Level 1 (build index 3)")) return;
    timeFrames(state, world, display, std::max(10, static_cast<int>(state.range(1) * 60)));
}
BENCHMARK(RenderLevel1)
    ->ArgNames({"shadows", "after"})
    ->Args({1, 0})
    ->Args({1, 3})
    ->Args({0, 3})
    ->Args({1, 40})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// Level 5 (build index 7), played `after` seconds without drawing first: 25 is the prologue's
// talk in front of the shop, 50 the children crossing the square, 80 a child asking at the cart.
void RenderLevel5(benchmark::State& state) {
    registerAllClasses();
    Display display;
    if (!openDisplay(display, true, state)) return;
    World world;
    world.input().setScreenSize({1280, 720});
    if (!loadLevel(state, world, 7, "Level 5 (build index 7)")) return;
    for (int i = 0; i < state.range(0) * 60; ++i)
        world.step(1.0 / 60.0);
    timeFrames(state, world, display);
}
BENCHMARK(RenderLevel5)
    ->ArgName("after")
    ->Arg(25)
    ->Arg(50)
    ->Arg(80)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// Level 8, the donut shop (build index 10): after 25 s the first customer waits at the register,
// with the instruction picture moving on it. Arguments: shadows on or off, and the seconds played.
void RenderLevel8(benchmark::State& state) {
    registerAllClasses();
    Display display;
    if (!openDisplay(display, state.range(0) != 0, state)) return;
    World world;
    world.input().setScreenSize({1280, 720});
    if (!loadLevel(state, world, 10, "Level 8 (build index 10)")) return;
    timeFrames(state, world, display, std::max(10, static_cast<int>(state.range(1) * 60)));
}
BENCHMARK(RenderLevel8)
    ->ArgNames({"shadows", "after"})
    ->Args({1, 25})
    ->Args({0, 25})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// A level drawn with the 3D view at a share of the picture (render.scale), shadows on.
// Arguments: the build index, the seconds played first, and the share in hundredths.
void RenderLevelScaled(benchmark::State& state) {
    registerAllClasses();
    Display display;
    if (!openDisplay(display, true, state, static_cast<float>(state.range(2)) / 100.0f)) return;
    World world;
    world.input().setScreenSize({1280, 720});
    if (!loadLevel(state, world, static_cast<int>(state.range(0)), "the level")) return;
    for (int i = 0; i < state.range(1) * 60; ++i)
        world.step(1.0 / 60.0);
    timeFrames(state, world, display);
}
BENCHMARK(RenderLevelScaled)
    ->ArgNames({"scene", "after", "scale"})
    ->ArgsProduct({{3}, {40}, {100, 75}})
    ->ArgsProduct({{7}, {80}, {100, 75}})
    ->ArgsProduct({{10}, {25}, {100, 75}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The machine scenes, 3 s played (the machines standing ready, their controls shown): Level 2
// (build index 4), Level 3 (5), Level 6 (8), Level 9 (11) and the machine playground (13), where
// all eleven machines stand.
void RenderMachineScene(benchmark::State& state) {
    registerAllClasses();
    Display display;
    if (!openDisplay(display, true, state)) return;
    World world;
    world.input().setScreenSize({1280, 720});
    const int index = static_cast<int>(state.range(0));
    if (!loadLevel(state, world, index, "a machine scene")) return;
    timeFrames(state, world, display, 3 * 60);
}
BENCHMARK(RenderMachineScene)
    ->ArgName("scene")
    ->Arg(4)
    ->Arg(5)
    ->Arg(8)
    ->Arg(11)
    ->Arg(13)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace
