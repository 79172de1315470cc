// The whole of Level 1 played headless, from its first frame to the level-complete screen,
// with every request served as soon as it opens. Reported as game seconds per wall second.

#include "app/Registration.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "story/DirectorLevel1.hpp"

#include <benchmark/benchmark.h>

using namespace candy;

namespace {

void Level1Playthrough(benchmark::State& state) {
    registerAllClasses();
    double gameSeconds = 0;
    for (auto _ : state) {
        World world;
        world.setHeadless(true);
        world.service<Platform>().install(Settings::defaults(), "");
        auto& loader = world.service<SceneLoader>();
        std::string error;
        if (!loader.configure(CANDY_SOURCE_DIR "/levels", CANDY_SOURCE_DIR "/assets", error) ||
            !loader.loadImmediately(3)) {
            state.SkipWithError("Level 1 did not load");
            return;
        }
        DirectorLevel1* director = world.findComponent<DirectorLevel1>();
        Node* complete = world.find("LevelComplete");
        int frames = 0;
        while (!complete->activeSelf() && frames < 60 * 300) {
            if (director->paused) director->GiveCandy(director->expectedCandy);
            world.step(1.0 / 60.0);
            ++frames;
        }
        gameSeconds += frames / 60.0;
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(Level1Playthrough)->Unit(benchmark::kMillisecond);

} // namespace
