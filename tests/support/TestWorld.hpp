#pragma once
// A headless world for tests: steps whole frames of exactly 1/60 s and keeps the log in memory.

#include "engine/core/Node.hpp"
#include "engine/core/World.hpp"

#include <memory>

namespace candy::test {

class TestWorld {
  public:
    static constexpr double kFrame = 1.0 / 60.0;

    TestWorld() : memory_(std::make_shared<MemoryLogSink>()) {
        world_.log().addSink(memory_);
        world_.setHeadless(true);
    }

    World& world() { return world_; }
    World* operator->() { return &world_; }
    MemoryLogSink& log() { return *memory_; }

    void frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            world_.step(kFrame);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

    Node* node(const std::string& name, Node* parent = nullptr) { return world_.createNode(name, parent); }

  private:
    World world_;
    std::shared_ptr<MemoryLogSink> memory_;
};

} // namespace candy::test
