#pragma once
// The story of a run, told on standard output for someone watching without a screen (the
// headless demo, --story): each scene as it is reached, each line a character says in a speech
// bubble, and the lines a play script narrates (what the child does). The diagnostic log goes to
// its file meanwhile, so the story stays readable.

#include "engine/core/Object.hpp"

#include <cstdio>
#include <map>
#include <string>

namespace candy {

class World;

class Narrator {
  public:
    explicit Narrator(std::FILE* out) : out_(out) {}
    // One line of the story.
    void line(const std::string& text);
    // What the story calls the character on the node `nodeName` (else its name, spaced out).
    void cast(const std::string& nodeName, const std::string& spoken) { cast_[nodeName] = spoken; }
    // After each frame: a scene reached, and what the characters began to say.
    void watch(World& world);

  private:
    std::string sceneName(World& world, int index) const;

    std::FILE* out_;
    const World* world_ = nullptr;
    int scene_ = -1;
    std::map<ObjectId, std::string> said_; // each bubble's line last told
    std::map<std::string, std::string> cast_;
};

// "Customer1" -> "Customer 1", "LevelSelection" -> "Level Selection".
std::string spokenName(const std::string& nodeName);

} // namespace candy
