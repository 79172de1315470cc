#pragma once
// Level 1, opening the candy shop: a prologue walks a character to the shop, then five
// customers in turn ask for a candy, and the level ends after the fifth is served.

#include "engine/core/Behaviour.hpp"
#include "story/CandyType.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace candy {

template <class T> class ClassBuilder;
class NPCActionsManger;
class Sound;
class StoryPath;

class DirectorLevel1 : public Behaviour {
  public:
    std::vector<Ref<NPCActionsManger>> ProActors;  // the prologue's characters; the first is used
    std::vector<Ref<NPCActionsManger>> GameActors; // the five customers, first in line first
    CandyType expectedCandy = CandyType::blockyNone;
    bool paused = false; // a request is open
    Ref<Node> levelComplete;
    Ref<Sound> served; // optional: plays when the right candy is handed over
    Ref<Sound> wrong;  // optional: plays when another candy is handed over while a request is open
    // The level's walks, by name: "prologue.toShop", "prologue.intoShop" and each waiting
    // customer's walk up to the counter, "customer2.toCounter" to "customer5.toCounter", and a served
    // customer's "customer.walkOff".
    Ref<StoryPath> paths;

    static void bind(ClassBuilder<DirectorLevel1>& c);
    void onStart() override;
    void GiveCandy(CandyType cand);
    Routine proLog();
    Routine GameSetup();

  private:
    NPCActionsManger* customer(size_t k) const;
    void walk(NPCActionsManger* who, std::string_view name) const; // queues a walk of `paths`
    // The customer says the line of `key` (in the string table) and waits for the candy.
    void ask(size_t k, std::string_view key, CandyType kind);
    Routine waitForCandy();
    Routine leave(size_t k, std::string key);
    // Customer k walks up to the counter, asks, is served and leaves (the lines by key).
    Routine walkUpAndServe(size_t k, std::string request, CandyType kind, std::string thanks);
};

} // namespace candy
