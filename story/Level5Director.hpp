#pragma once
// Level 5, school kids and the candy machine: a visitor agrees to help the shop's owner sell
// candy, four schoolchildren come out one after the other, the view changes to the candy
// machine, and each child in turn asks for a candy of one colour. The level ends after the
// fourth child is served.

#include "engine/core/Behaviour.hpp"
#include "story/CandyType.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace candy {

template <class T> class ClassBuilder;
class Animator;
class Material;
class MeshRenderer;
class NPCActionsManger;
class Sprite;
class StoryPath;
class fadeOnCall;

class Level5Director : public Behaviour {
  public:
    // 0 the visitor, 1 the shop's owner, 2 to 5 the children in the order they come out.
    std::vector<Ref<NPCActionsManger>> ProActors;
    Ref<Node> GameplayCamera; // the camera at the candy machine, hidden until the children are out
    Ref<fadeOnCall> fdr;
    CandyType expectedCandy = CandyType::blockyNone;
    bool paused = false;        // a request is open
    Ref<Animator> candyMachine; // trigger "work" makes it produce a candy
    Ref<Node> levelComplete;
    int index = 1;                     // children released so far, plus one
    std::vector<Ref<MeshRenderer>> mr; // take the colour of the candy asked for
    std::vector<Ref<Material>> mats;   // 0 white, 1 pink, 2 green, 3 blue
    // Optional pictures of the four requests, in the order asked (white, pink, blue, green),
    // shown in the child's bubble beside the line.
    std::vector<Ref<Sprite>> requestPictures;
    // The level's walks, by name: "visitor.arrive", "visitor.toOwner", "child.out" and
    // "child2.toFront" to "child4.toFront" (each child's step up to the front of the line) and a
    // served child's "child.walkOff".
    Ref<StoryPath> paths;

    static void bind(ClassBuilder<Level5Director>& c);
    void onStart() override;
    void changeMaterial(int indexM);
    void GiveCandy(CandyType cand);
    Routine proLog();
    Routine ReleaseTheKids();
    Routine GameSetup();

  private:
    NPCActionsManger* actor(size_t k) const;
    void walk(NPCActionsManger* who, std::string_view name) const;            // queues a walk of `paths`
    void ask(size_t k, size_t request, std::string_view key, CandyType kind); // the line by its key
    Routine waitForCandy();
    Routine work();
    Routine leave(size_t k, std::string key);
    // Child k walks up, asks for `kind` and is served; the machine's candy takes the colour
    // `askedColour` with the request and `servedColour` with the candy (kNone: no change).
    Routine walkUpAndServe(size_t k, size_t request, std::string key, CandyType kind, int askedColour,
                           int servedColour, std::string thanks);
};

} // namespace candy
