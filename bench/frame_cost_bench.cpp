// The frame-cost figures, each measured in process (the whole-process ones are in
// bench/whole_process.py):
// - Level1SteadyFrame: game logic per headless frame of Level 1 while a customer waits to be
//   served, and heap allocations per frame (allocs_per_frame);
// - RenderLevel1Allocations: heap allocations per frame drawn, Level 1 with the story under way
//   (the game's C++ allocations on the main thread; Mesa's own C allocations are not counted), and
//   the triangles shown at full detail (triangles), those of the characters (character_triangles);
// - Level1FirstTenSeconds: the first ten seconds of Level 1 drawn at 1280x720 by a hidden display,
//   reached as the game reaches it (through the loading screen, whose frames are drawn too and
//   counted apart: loading_frames, loading_worst_ms), each frame waited for: the worst frame
//   (worst_ms, worst_frame), the worst after it (worst_after_ms) and the median;
// - LevelFirstFrames: every level's first two seconds after the loading screen, the first frame
//   and the worst;
// - MainMenuFirstFrame: from opening the display to the main menu's first frame finished;
// - SceneSwitch: a scene loaded again (its pictures already decoded), the loading screen left out.
//
// Two cores, as the figures are given:
//   LP_NUM_THREADS=2 taskset -c 0,1 build/release/bench/candyshop_bench
//   --benchmark_filter='Level1|MainMenu|SceneSwitch'

#include "app/Registration.hpp"
#include "engine/ads/AdOverlay.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/LiveComponents.hpp"
#include "engine/core/World.hpp"
#include "engine/gl/Display.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "flow/SceneChain.hpp"
#include "story/CharacterLook.hpp"
#include "story/DirectorLevel1.hpp"
#include "support/AllocationCounter.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

using namespace candy;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kLevel1 = 3; // build index in levels/scenes.json
const std::string kLevels = std::string(CANDY_SOURCE_DIR) + "/levels";
const std::string kAssets = std::string(CANDY_SOURCE_DIR) + "/assets";
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

bool setUpWorld(World& world, benchmark::State& state) {
    registerAllClasses();
    world.service<Platform>().install(Settings::defaults(), "");
    std::string error;
    if (!world.service<SceneLoader>().configure(kLevels, kAssets, error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    return true;
}

// A world that draws every frame, as in the window, on the display's 1280x720 picture.
bool setUpDrawnWorld(World& world, benchmark::State& state) {
    world.setHeadless(false);
    world.input().setScreenSize({1280, 720});
    return setUpWorld(world, state);
}

bool openDisplay(Display& display, benchmark::State& state) {
    DisplayOptions o;
    o.width = 1280;
    o.height = 720;
    o.hidden = true;
    o.assetRoot = kAssets;
    std::string error;
    if (display.open(o, error)) return addAdOverlay(display, o.assetRoot);
    state.SkipWithError(("no offscreen OpenGL: " + error).c_str());
    return false;
}

// Reaches a level as the game does: the loading screen (its pictures, then the level built in the
// background while it shows), drawn frame by frame and each frame waited for. Counts the loading
// screen's frames and its worst frame into `frames` and `worstMs`.
bool throughLoadingScreen(World& world, Display& display, int level, benchmark::State& state, int& frames,
                          double& worstMs) {
    auto& loader = world.service<SceneLoader>();
    world.service<Platform>().store().setInt(prefs::kLevelToLoad, level);
    if (!loader.loadImmediately(scenes::kLoadingScreen)) {
        state.SkipWithError("the loading screen did not load");
        return false;
    }
    worstMs = 0;
    for (frames = 0; loader.activeSceneIndex() != level && frames < 60 * 30; ++frames) {
        const auto start = Clock::now();
        world.step(kFrame);
        display.finish();
        worstMs = std::max(worstMs, msSince(start));
    }
    if (loader.activeSceneIndex() != level) {
        state.SkipWithError("the level did not come after the loading screen");
        return false;
    }
    return true;
}

// The next `count` frames drawn, each waited for: their times in milliseconds.
std::vector<double> drawnFrames(World& world, Display& display, int count) {
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const auto start = Clock::now();
        world.step(kFrame);
        display.finish();
        ms.push_back(msSince(start));
    }
    return ms;
}

// Steps Level 1 until a customer waits to be served, and two seconds more.
bool untilACustomerWaits(World& world, benchmark::State& state) {
    if (!world.service<SceneLoader>().loadImmediately(kLevel1)) {
        state.SkipWithError("Level 1 did not load");
        return false;
    }
    auto* director = world.findComponent<DirectorLevel1>();
    for (int i = 0; i < 60 * 120 && director && !director->paused; ++i)
        world.step(kFrame);
    for (int i = 0; i < 120; ++i)
        world.step(kFrame);
    return true;
}

void Level1SteadyFrame(benchmark::State& state) {
    World world;
    world.setHeadless(true);
    if (!setUpWorld(world, state) || !untilACustomerWaits(world, state)) return;
    test::AllocationCounter count;
    for (auto _ : state)
        world.step(kFrame);
    state.counters["allocs_per_frame"] =
        static_cast<double>(count.count()) / static_cast<double>(state.iterations());
}
BENCHMARK(Level1SteadyFrame)->Unit(benchmark::kMicrosecond);

// Triangles of the meshes shown (before the renderer draws small round ones coarser), all of them
// and those of the characters.
std::pair<size_t, size_t> shownTriangles(World& world) {
    size_t all = 0, characters = 0;
    for (const MeshRenderer* r : world.service<LiveComponents<MeshRenderer>>().inSceneOrder()) {
        const Mesh* mesh = r->isActiveAndEnabled() ? r->sourceMesh() : nullptr;
        if (!mesh) continue;
        all += mesh->triangleCount();
        if (r->node().getComponentInParent<CharacterLook>()) characters += mesh->triangleCount();
    }
    return {all, characters};
}

void RenderLevel1Allocations(benchmark::State& state) {
    Display display;
    if (!openDisplay(display, state)) return;
    World world;
    world.input().setScreenSize({1280, 720});
    if (!setUpWorld(world, state)) return;
    world.setRenderCallback([&] { display.render(world); });
    if (!untilACustomerWaits(world, state)) return;
    display.finish();
    test::AllocationCounter count;
    for (auto _ : state) {
        world.step(kFrame);
        display.finish();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(count.count()) / static_cast<double>(state.iterations());
    const auto [all, characters] = shownTriangles(world);
    state.counters["triangles"] = static_cast<double>(all);
    state.counters["character_triangles"] = static_cast<double>(characters);
    world.setRenderCallback(nullptr);
}
BENCHMARK(RenderLevel1Allocations)->Unit(benchmark::kMillisecond)->UseRealTime();

void Level1FirstTenSeconds(benchmark::State& state) {
    for (auto _ : state) {
        Display display;
        if (!openDisplay(display, state)) return;
        World world;
        if (!setUpDrawnWorld(world, state)) return;
        world.setRenderCallback([&] { display.render(world); });
        int loadingFrames = 0;
        double loadingWorst = 0;
        if (!throughLoadingScreen(world, display, kLevel1, state, loadingFrames, loadingWorst)) return;
        state.counters["loading_frames"] = loadingFrames;
        state.counters["loading_worst_ms"] = loadingWorst;
        std::vector<double> ms = drawnFrames(world, display, 600);
        world.setRenderCallback(nullptr);
        const auto worst = std::max_element(ms.begin(), ms.end());
        state.counters["worst_ms"] = *worst;
        state.counters["worst_frame"] = static_cast<double>(worst - ms.begin() + 1);
        // Past the first frame that shows the level (the driver compiles its shaders there); none
        // when the worst frame was the last one.
        state.counters["worst_after_ms"] =
            worst + 1 == ms.end() ? 0.0 : *std::max_element(worst + 1, ms.end());
        std::nth_element(ms.begin(), ms.begin() + 300, ms.end());
        state.counters["median_ms"] = ms[300];
        state.SetIterationTime(0);
    }
}
BENCHMARK(Level1FirstTenSeconds)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Arguments: a level's build index. The level reached through the loading screen as in the game
// (a fresh display and world each time, the display opened as the game opens it), then its first
// two seconds drawn, each frame waited for: the first frame (first_ms), the worst (worst_ms,
// worst_frame, 1 the first) and the median; the loading screen's worst frame apart.
void LevelFirstFrames(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Display display;
        if (!openDisplay(display, state)) return;
        World world;
        if (!setUpDrawnWorld(world, state)) return;
        world.setRenderCallback([&] { display.render(world); });
        int loadingFrames = 0;
        double loadingWorst = 0;
        if (!throughLoadingScreen(world, display, level, state, loadingFrames, loadingWorst)) return;
        std::vector<double> ms = drawnFrames(world, display, 120);
        world.setRenderCallback(nullptr);
        const auto worst = std::max_element(ms.begin(), ms.end());
        state.counters["first_ms"] = ms.front();
        state.counters["worst_ms"] = *worst;
        state.counters["worst_frame"] = static_cast<double>(worst - ms.begin() + 1);
        state.counters["loading_worst_ms"] = loadingWorst;
        std::nth_element(ms.begin(), ms.begin() + 60, ms.end());
        state.counters["median_ms"] = ms[60];
        state.SetIterationTime(0);
    }
}
BENCHMARK(LevelFirstFrames)
    ->ArgName("level")
    ->DenseRange(3, 12)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void MainMenuFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = Clock::now();
        Display display;
        if (!openDisplay(display, state)) return;
        World world;
        if (!setUpDrawnWorld(world, state)) return;
        if (!world.service<SceneLoader>().loadImmediately(0)) {
            state.SkipWithError("the main menu did not load");
            return;
        }
        world.setRenderCallback([&] { display.render(world); });
        world.step(kFrame);
        display.finish();
        state.SetIterationTime(msSince(start) / 1000.0);
        world.setRenderCallback(nullptr);
    }
}
BENCHMARK(MainMenuFirstFrame)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// Arguments: the scene loaded again (0 main menu, 1 level selection, 3 Level 1).
void SceneSwitch(benchmark::State& state) {
    World world;
    world.setHeadless(true);
    if (!setUpWorld(world, state)) return;
    auto& loader = world.service<SceneLoader>();
    const int index = static_cast<int>(state.range(0));
    if (!loader.loadImmediately(index)) {
        state.SkipWithError("the scene did not load");
        return;
    }
    for (auto _ : state)
        loader.loadImmediately(index);
}
BENCHMARK(SceneSwitch)->ArgName("scene")->Arg(0)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

} // namespace
