// Physics: one step of 500 boxes settling on a floor, and 1,000 ray casts into that pile.

#include "app/Registration.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

#include <benchmark/benchmark.h>

using namespace candy;

namespace {

// A floor and 500 unit boxes dropped in a 10 x 10 x 5 grid, a little apart and turned.
void buildPile(World& world) {
    registerAllClasses();
    world.setHeadless(true);
    Node* floor = world.createNode("Floor");
    floor->setPosition({0, -0.5f, 0});
    floor->addComponent<BoxCollider>()->size = {60, 1, 60};
    // Box i takes column i % 10, row (i / 10) % 10 and layer i / 100. Box 237 gets column 7, row 3
    // and layer 2, so it starts at (3.25, 3.2, -1.95).
    for (int i = 0; i < 500; ++i) {
        Node* box = world.createNode("Box");
        const float x = static_cast<float>(i % 10), z = static_cast<float>((i / 10) % 10);
        const float y = static_cast<float>(i / 100);
        box->setPosition({(x - 4.5f) * 1.3f, 0.6f + y * 1.3f, (z - 4.5f) * 1.3f});
        // The turn runs from 0 to 84 degrees and repeats after 13 boxes, so direct neighbours in
        // the grid differ in angle.
        box->setLocalEulerAngles({0, 7.0f * static_cast<float>(i % 13), 0});
        box->addComponent<BoxCollider>();
        box->addComponent<Rigidbody>();
    }
}

void BM_PhysicsStep500Boxes(benchmark::State& state) {
    World world;
    buildPile(world);
    PhysicsWorld& physics = world.service<PhysicsWorld>();
    // These 0.2 simulated seconds stay out of the timing. The world is not rebuilt between
    // iterations, so a timed step carries on from where the last one ended.
    for (int i = 0; i < 10; ++i)
        physics.fixedStep(0.02f); // boxes in flight and landing
    for (auto _ : state)
        physics.fixedStep(0.02f);
}
BENCHMARK(BM_PhysicsStep500Boxes)->Unit(benchmark::kMillisecond);

void BM_Raycast1000IntoPile(benchmark::State& state) {
    World world;
    buildPile(world);
    PhysicsWorld& physics = world.service<PhysicsWorld>();
    // Two simulated seconds let the pile come down first. The timed loop does not step the world,
    // so its iterations cast into the same pile.
    for (int i = 0; i < 100; ++i)
        physics.fixedStep(0.02f);
    std::vector<Ray> rays;
    for (int i = 0; i < 1000; ++i) {
        // Ray origins form a grid 40 wide and 25 deep: x from -7 to 6.65, z from -7 to 6.2.
        const float x = static_cast<float>(i % 40) * 0.35f - 7, z = static_cast<float>(i / 40) * 0.55f - 7;
        rays.push_back({{x, 20, z}, Vector3{0.05f, -1, 0.02f}.normalized()});
    }
    int hits = 0;
    for (auto _ : state) {
        for (const Ray& r : rays) {
            RaycastHit hit;
            hits += physics.raycast(r, hit) ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    // One item is one ray, so the reported rate is rays per second.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Raycast1000IntoPile)->Unit(benchmark::kMicrosecond);

} // namespace
