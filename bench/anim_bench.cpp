// Cost of one headless frame with a thousand animated characters walking (a state machine each,
// a looping walk clip on both legs, walking forward from Speed_f), and with a thousand tweens.

#include "app/Registration.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/anim/Tween.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/SceneBuilder.hpp"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

using namespace candy;

namespace {

constexpr int kCharacters = 1000;

// The id is what `#walker` in crowdScene refers to, and the track paths must match the child names
// built there. Speed_f above 0.01 starts Walk, with a blend of 0.2.
const char* kController = R"({"id": "walker", "class": "AnimatorController", "fields": {
  "parameters": [{"name": "Speed_f", "type": "Float"}, {"name": "isWaving", "type": "Bool"}],
  "layers": [{"name": "Base", "entry": "Idle",
    "states": [
      {"name": "Idle", "clip": {"length": 2, "loop": true, "tracks": [
        {"path": "Body", "property": "localPosition", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [0, 0.02, 0]}, {"t": 2, "v": [0, 0, 0]}]}]}},
      {"name": "Walk", "moveParameter": "Speed_f", "moveFactor": 1.5, "clip": {"length": 1, "loop": true, "tracks": [
        {"path": "Body/LegL", "property": "localEulerAngles", "keys": [{"t": 0, "v": [30, 0, 0]}, {"t": 0.5, "v": [-30, 0, 0]}, {"t": 1, "v": [30, 0, 0]}]},
        {"path": "Body/LegR", "property": "localEulerAngles", "keys": [{"t": 0, "v": [-30, 0, 0]}, {"t": 0.5, "v": [30, 0, 0]}, {"t": 1, "v": [-30, 0, 0]}]}]}}],
    "transitions": [
      {"from": "Idle", "to": "Walk", "duration": 0.2, "conditions": [{"parameter": "Speed_f", "mode": "Greater", "threshold": 0.01}]},
      {"from": "Walk", "to": "Idle", "duration": 0.2, "conditions": [{"parameter": "Speed_f", "mode": "Less", "threshold": 0.01}]}]}]}})";

// Doubled braces are fmt's way of writing a single one. The first argument puts a comma before
// each node but the first, since JSON allows none at the end of a list.
std::string crowdScene() {
    std::string nodes;
    for (int i = 0; i < kCharacters; ++i) {
        nodes += fmt::format(R"({}{{"name": "C{}", "transform": {{"position": [{}, 0, 0]}},
            "components": [{{"class": "Animator", "fields": {{"controller": "#walker"}}}}],
            "children": [{{"name": "Body", "children": [{{"name": "LegL"}}, {{"name": "LegR"}}]}}]}})",
                             i ? "," : "", i, i);
    }
    // The controller goes in as an argument, so fmt does not read its braces as placeholders.
    return fmt::format(R"({{"assets": [{}], "nodes": [{}]}})", kController, nodes);
}

void FrameWithWalkingCharacters(benchmark::State& state) {
    // Must come before the build, because the scene text names Animator only by its class name.
    registerAllClasses();
    World world;
    SceneBuilder builder(world, "crowd.json", "");
    if (!builder.prepare(Json::parse(crowdScene())) || !builder.buildAll() || builder.failed()) {
        state.SkipWithError(builder.error().c_str());
        return;
    }
    // release() gives up the owning pointer, and the node then lives on under the scene root.
    for (auto& r : builder.take().roots)
        r.release()->setParent(world.sceneRoot(), false);
    // 1.0 is over the 0.01 threshold, so the next steps leave Idle.
    for (Animator* a : world.findComponents<Animator>())
        a->setFloat("Speed_f", 1.0f);
    // 30 steps of 1/60 make 0.5 seconds, well over the blend of 0.2.
    for (int i = 0; i < 30; ++i) // past the blend into Walk
        world.step(1.0 / 60.0);
    for (auto _ : state)
        world.step(1.0 / 60.0);
    // Counts characters times frames, so the reported rate is characters per second and not
    // frames.
    state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(FrameWithWalkingCharacters);

// The nodes carry no components, which leaves the tweens as the main load of each step.
void FrameWithTweens(benchmark::State& state) {
    World world;
    std::vector<Node*> nodes;
    for (int i = 0; i < kCharacters; ++i)
        nodes.push_back(world.createNode("n"));
    for (auto _ : state) {
        // Creating the tweens stays out of the measured time; only the step counts. The count test
        // avoids stacking a second set on nodes that are still moving.
        state.PauseTiming();
        // Long tweens, restarted before they could end, so every frame moves all of them.
        if (world.service<Tweens>().count() == 0)
            for (Node* n : nodes)
                Tween::localMoveTo(*n, {0, 0, 1e6f}, 1e6f);
        state.ResumeTiming();
        world.step(1.0 / 60.0);
    }
    state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(FrameWithTweens);

} // namespace
