// Frame time of a scene drawn at 1280x720 by a hidden display (software OpenGL, llvmpipe, where
// no GPU is present): the world's frame plus the drawing, waited for with glFinish.
//
// To see what two cores give:  LP_NUM_THREADS=2 taskset -c 0,1 build/release/bench/candyshop_bench
//                              --benchmark_filter=Render

#include "app/Registration.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/gl/Display.hpp"
#include "engine/scene/SceneLoader.hpp"

#include <benchmark/benchmark.h>

using namespace candy;

namespace {

const std::string kAssets = std::string(CANDY_SOURCE_DIR) + "/assets";

bool openDisplay(Display& display, bool shadows, benchmark::State& state) {
    DisplayOptions o;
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
    return true;
}

void timeFrames(benchmark::State& state, World& world, Display& display) {
    world.setRenderCallback([&] { display.render(world); });
    // Warm up: uploads of meshes, textures and texts happen in the first frames.
    for (int i = 0; i < 10; ++i)
        world.step(1.0 / 60.0);
    display.finish();
    for (auto _ : state) {
        world.step(1.0 / 60.0);
        display.finish();
    }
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
BENCHMARK(RenderDemoScene)->ArgName("shadows")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Level 1 is build index 3 of levels/scenes.json.
void RenderLevel1(benchmark::State& state) {
    registerAllClasses();
    Display display;
    if (!openDisplay(display, state.range(0) != 0, state)) return;
    World world;
    world.input().setScreenSize({1280, 720});
    auto& loader = world.service<SceneLoader>();
    std::string error;
    if (!loader.configure(std::string(CANDY_SOURCE_DIR) + "/levels", kAssets, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (loader.sceneCount() <= 3 || !loader.loadImmediately(3)) {
        state.SkipWithError("Level 1 (build index 3) is not in levels/scenes.json yet");
        return;
    }
    timeFrames(state, world, display);
}
BENCHMARK(RenderLevel1)->ArgName("shadows")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
