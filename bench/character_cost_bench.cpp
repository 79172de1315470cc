// The cost of one more character in a window: Level 1 drawn at 1280x720 by a hidden display while
// a customer waits, its frames timed (each waited for) and the process's resident memory read,
// first with the level's own characters and then with kExtra more copies of a customer standing
// in view; the difference divided by kExtra is one character's cost (per_character_ms, the median
// frame's; per_character_MB). Also the meshes and triangles one character shows
// (character_meshes, character_outlined, character_triangles).
//
// One core, as the figure is given:
//   LP_NUM_THREADS=1 taskset -c 0 build/release/bench/candyshop_bench
//   --benchmark_filter=OneMoreCharacter
// (CANDY_BENCH_LEVELS=DIR/levels measures another checkout's level data with this build.)

#include "app/Registration.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/World.hpp"
#include "engine/gl/Display.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "story/CharacterLook.hpp"
#include "story/DirectorLevel1.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

using namespace candy;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kLevel1 = 3; // build index in levels/scenes.json
constexpr int kExtra = 4;  // characters added
constexpr int kTimed = 240;
// CANDY_BENCH_LEVELS names another levels folder (an older checkout's, to hold against this one).
std::string levelsDir() {
    const char* other = std::getenv("CANDY_BENCH_LEVELS");
    return other && *other ? other : std::string(CANDY_SOURCE_DIR) + "/levels";
}
const std::string kAssets = std::string(CANDY_SOURCE_DIR) + "/assets";
using Clock = std::chrono::steady_clock;

double residentMB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The median of kTimed frames, each waited for.
double medianFrameMs(World& world, Display& display) {
    std::vector<double> ms;
    for (int i = 0; i < kTimed; ++i) {
        const auto start = Clock::now();
        world.step(kFrame);
        display.finish();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::nth_element(ms.begin(), ms.begin() + kTimed / 2, ms.end());
    return ms[kTimed / 2];
}

void countShown(const Node& character, benchmark::State& state) {
    double meshes = 0, outlined = 0, triangles = 0;
    std::vector<MeshRenderer*> renderers;
    character.getComponentsInChildren(renderers);
    for (const MeshRenderer* r : renderers) {
        const Mesh* mesh = r->isActiveAndEnabled() ? r->sourceMesh() : nullptr;
        if (!mesh) continue;
        meshes += 1;
        triangles += static_cast<double>(mesh->triangleCount());
        const Material* m = r->drawnMaterial();
        if (m && m->outline.width > 0) outlined += 1;
    }
    state.counters["character_meshes"] = meshes;
    state.counters["character_outlined"] = outlined;
    state.counters["character_triangles"] = triangles;
}

void OneMoreCharacter(benchmark::State& state) {
    for (auto _ : state) {
        Display display;
        DisplayOptions o;
        o.width = 1280;
        o.height = 720;
        o.hidden = true;
        o.assetRoot = kAssets;
        std::string error;
        if (!display.open(o, error)) {
            state.SkipWithError(("no offscreen OpenGL: " + error).c_str());
            return;
        }
        World world;
        world.input().setScreenSize({1280, 720});
        registerAllClasses();
        world.service<Platform>().install(Settings::defaults(), "");
        if (!world.service<SceneLoader>().configure(levelsDir(), kAssets, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        world.setRenderCallback([&] { display.render(world); });
        if (!world.service<SceneLoader>().loadImmediately(kLevel1)) {
            state.SkipWithError("Level 1 did not load");
            return;
        }
        auto* director = world.findComponent<DirectorLevel1>();
        for (int i = 0; i < 60 * 120 && director && !director->paused; ++i)
            world.step(kFrame);
        for (int i = 0; i < 120; ++i)
            world.step(kFrame);
        Node* customer = world.find("Customer1");
        if (!customer) {
            state.SkipWithError("Level 1 has no Customer1");
            return;
        }
        countShown(*customer, state);
        const double beforeMB = residentMB();
        const double before = medianFrameMs(world, display);
        // Copies in a row beside the customer, facing the same way, in view of the shop's camera.
        for (int i = 0; i < kExtra; ++i) {
            const Vector3 at = customer->position() + Vector3{0.7f * static_cast<float>(i + 1), 0, 0.4f};
            world.instantiate(*customer, customer->parent(), at, customer->rotation());
        }
        for (int i = 0; i < 60; ++i) { // their first frames: animators started, buffers made
            world.step(kFrame);
            display.finish();
        }
        const double after = medianFrameMs(world, display);
        const double afterMB = residentMB();
        state.counters["median_ms"] = before;
        state.counters["median_more_ms"] = after;
        state.counters["per_character_ms"] = (after - before) / kExtra;
        state.counters["per_character_MB"] = (afterMB - beforeMB) / kExtra;
        world.setRenderCallback(nullptr);
        state.SetIterationTime(0);
    }
}
BENCHMARK(OneMoreCharacter)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
