#pragma once
// The donut shop: customers come in one after the other; for each, the player presses the
// stations in turn (register, shelf, blender, oven, serving place) and the shopkeeper walks
// there, the camera cuts to it, the machines play and a message names the next step. After the
// last customer the level-complete screen shows. The same director serves cakes instead.
//
// One routine runs per service (ServingLoop, each starting the next) and one per customer
// (CustomersLogic, each starting the next customer's arrival when its order is taken). They meet
// only through flags, each set by one routine and cleared by another: a customer sets `ordering`
// when it waits at the register and the service clears it when it moves on to the shelf; the
// customer sets `serving` when it sits down and the service clears it once served. A station
// press clears `paused` when it is the `expected` step.

#include "engine/core/Behaviour.hpp"
#include "story/DonutProcess.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace candy {

template <class T> class ClassBuilder;
class Animator;
class CameraManager;
class FKMYIK;
class NPCActionsManger;
class StoryPath;
class Text;

class LD8 : public Behaviour {
  public:
    static constexpr size_t kSteps = 5; // one instruction picture per step

    Ref<Text> notificationText;
    std::vector<Ref<NPCActionsManger>> Customers; // in order of arrival; at least one
    Ref<NPCActionsManger> shopKeeper;
    Ref<FKMYIK> IKhands;
    Ref<Animator> Oven;       // triggers "work" (donut) and "work2" (cake)
    Ref<Animator> Blender;    // trigger "work"
    int _currentCustomer = 0; // the latest customer whose arrival has begun
    bool paused = false;      // the service waits for the station of `expected`
    bool ordering = false;    // a customer waits at the register
    bool serving = false;     // from a customer's order being taken until it is served
    Ref<CameraManager> camManager;
    DonutProcess expected = DonutProcess::TakeOder;
    Ref<Node> levelComplete;
    bool isDonut = true;
    int startingCustomers = 0;           // the number of services
    int index = 0;                       // the service running, from 1
    std::vector<Ref<Node>> instructions; // a picture per step, shown in the first service only
    std::string pName;                   // "Donut" or "Cake"
    // The level's walks, by name: the customers' "customer.in", "customer.toSeat" (ending
    // seated) and "customer.leave", the shopkeeper's "keeper.fromRegister", "keeper.toShelf",
    // "keeper.toBlender", "keeper.toOven" and "keeper.toCounter".
    Ref<StoryPath> paths;

    static void bind(ClassBuilder<LD8>& c);
    void onStart() override;
    void CheckInput(DonutProcess curPro);

    Routine Logic();
    Routine CustomersLogic(int currentCustomer);
    Routine ServingLoop();

  private:
    void walk(NPCActionsManger* who, std::string_view name) const; // queues a walk of `paths`
    NPCActionsManger* customer(int k) const;
    void say(std::string_view key); // the notification's text, by its key in the string table
    void showInstruction(DonutProcess step, bool shown);
    // Writes the step's message; in the first service also shows its picture and the panel.
    void announce(DonutProcess step, std::string_view key);
    void camera(int view);
    void trigger(Ref<Animator>& machine, const char* name);
    Routine waitForPress();
};

} // namespace candy
