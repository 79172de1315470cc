#pragma once
// The grown-ups' gate in front of everything that leaves the game: links to stores and web pages.
// A child who taps a promotion or a rate button meets a short task first that a four-year-old
// cannot do alone; only when it is passed is the address handed to AppServices::openURL.
// (For now the gate only records what it was asked to open; its task is drawn next.)

#include "engine/core/World.hpp"

#include <string>

namespace candy {

class ParentalGate : public WorldService {
  public:
    explicit ParentalGate(World& world) : world_(world) {}

    // Shows the gate for url. False, opening nothing, while a gate is already showing.
    bool openAfterGate(std::string url);
    bool isShowing() const { return !pendingURL_.empty(); }
    const std::string& pendingURL() const { return pendingURL_; }

  private:
    World& world_;
    std::string pendingURL_;
};

} // namespace candy
