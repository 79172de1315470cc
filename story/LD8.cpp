/*
 * Leads the shop through its services with polled flags and fixed waits. onStart resets the
 * counters, and Logic starts the service chain and the customer chain side by side. A step of a
 * service sets `expected` and `paused`, waits for the press, then sends the shopkeeper off and
 * lets timed waits cover the walk, the camera cuts and the machine. Presses enter through
 * CheckInput, which only lowers `paused`; what follows from them happens in ServingLoop. The
 * customer chain runs one arrival ahead: the next customer comes in while the current one is still
 * being served.
 */
#include "story/LD8.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/text/StringTable.hpp"
#include "engine/ui/Text.hpp"
#include "flow/CameraManager.hpp"
#include "flow/NotificationSystem.hpp"
#include "story/FKMYIK.hpp"
#include "story/NPCActionsManger.hpp"
#include "story/StoryPath.hpp"

#include <fmt/format.h>

namespace candy {

namespace {

// The walks the level's story path must hold.
const std::vector<std::string_view> kWalks = {"customer.in",         "customer.toSeat", "customer.leave",
                                              "keeper.fromRegister", "keeper.toShelf",  "keeper.toBlender",
                                              "keeper.toOven",       "keeper.toCounter"};

} // namespace

void LD8::bind(ClassBuilder<LD8>& c) {
    c.field("notificationText", &LD8::notificationText);
    c.field("Customers", &LD8::Customers);
    c.field("shopKeeper", &LD8::shopKeeper);
    c.field("IKhands", &LD8::IKhands);
    c.field("Oven", &LD8::Oven);
    c.field("Blender", &LD8::Blender);
    c.field("_currentCustomer", &LD8::_currentCustomer);
    c.field("paused", &LD8::paused);
    c.field("ordering", &LD8::ordering);
    c.field("serving", &LD8::serving);
    c.field("camManager", &LD8::camManager);
    c.field("expected", &LD8::expected);
    c.field("levelComplete", &LD8::levelComplete);
    c.field("isDonut", &LD8::isDonut);
    c.field("startingCustomers", &LD8::startingCustomers);
    c.field("index", &LD8::index);
    c.field("instructions", &LD8::instructions);
    c.field("pName", &LD8::pName);
    c.field("paths", &LD8::paths);
    c.op("CheckInput", &LD8::CheckInput, {"curPro"});
    c.check([](const LD8& d) -> std::string {
        if (d.Customers.empty()) return "Customers: expected at least one customer, got an empty list";
        // The pictures are indexed by the step's enum value, 0 to 4, so the list needs exactly one
        // entry for each.
        if (d.instructions.size() != kSteps)
            return fmt::format("instructions: expected {} pictures, one per step, got {}", kSteps,
                               d.instructions.size());
        if (!d.paths) return "paths: expected the level's walks (a StoryPath), got none";
        if (std::string m = d.paths->missing(kWalks); !m.empty())
            return fmt::format("paths: expected the walks {} in {}, missing {}", StoryPath::quoted(kWalks),
                               d.paths->name(), m);
        return {};
    });
}

void LD8::onStart() {
    pName = isDonut ? "Donut" : "Cake";
    startingCustomers = static_cast<int>(Customers.size());
    // Logic raises this to 1 before the first service, the value announce() tests to show
    // pictures.
    index = 0;
    paused = true;
    startRoutine(Logic());
    say("level8.waitForCustomers");
    if (auto* n = NotificationSystem::Instance(world())) n->Show();
}

// A press for another step is ignored and leaves the service waiting. Pressing the right station
// twice is harmless during the walk that follows, because `paused` is already false and `expected`
// changes only when the next step opens.
void LD8::CheckInput(DonutProcess curPro) {
    if (curPro != expected) return;
    logLine("Called Checking ");
    // The register only takes an order while a customer waits there.
    if (curPro == DonutProcess::TakeOder && !ordering) return;
    paused = false;
}

NPCActionsManger* LD8::customer(int k) const {
    return k >= 0 && static_cast<size_t>(k) < Customers.size() ? Customers[k].get() : nullptr;
}

void LD8::say(std::string_view key) {
    if (Text* t = notificationText.get()) t->text = localText(world(), key);
}

void LD8::showInstruction(DonutProcess step, bool shown) {
    const auto i = static_cast<size_t>(step);
    if (i < instructions.size() && instructions[i]) instructions[i]->setActive(shown);
}

void LD8::announce(DonutProcess step, std::string_view key) {
    say(key);
    if (index != 1) return;
    showInstruction(step, true);
    if (auto* n = NotificationSystem::Instance(world())) n->Show();
}

void LD8::walk(NPCActionsManger* who, std::string_view name) const {
    if (paths) paths->play(who, name);
}

void LD8::camera(int view) {
    if (CameraManager* m = camManager.get()) m->SwitchToCamera(view);
}

void LD8::trigger(Ref<Animator>& machine, const char* name) {
    if (Animator* a = machine.get()) a->setTrigger(name);
}

// Callers must raise `paused` first: if it is still false from the last press, this returns at
// once and the step is skipped.
Routine LD8::waitForPress() {
    while (paused)
        co_await nextFrame();
}

Routine LD8::Logic() {
    index = index + 1;
    startRoutine(ServingLoop());
    startRoutine(CustomersLogic(_currentCustomer));
    co_await nextFrame();
}

Routine LD8::CustomersLogic(int currentCustomer) {
    if (auto* c = customer(currentCustomer)) {
        walk(c, "customer.in");
    }
    // The announcement comes while the last turn is still playing.
    co_await seconds(21);

    say("level8.takeOrder");
    if (currentCustomer == 0) {
        showInstruction(DonutProcess::TakeOder, true);
        if (auto* n = NotificationSystem::Instance(world())) n->Show();
    }
    // Opens the register to CheckInput. The service clears the flag some seconds after the press,
    // not at the press itself, so the customer stays at the register until then.
    ordering = true;
    while (ordering)
        co_await nextFrame();

    showInstruction(DonutProcess::TakeOder, false);
    if (auto* c = customer(currentCustomer)) {
        walk(c, "customer.toSeat"); // ends seated
    }
    // `_currentCustomer` moves on here, while the parameter `currentCustomer` still names the
    // customer now going to a seat, so the rest of this routine must use the parameter. With three
    // customers the member goes 0, 1, 2 and then stays, as 2 + 1 < 3 is false.
    if (static_cast<size_t>(_currentCustomer) + 1 < Customers.size()) {
        _currentCustomer = _currentCustomer + 1;
        startRoutine(CustomersLogic(_currentCustomer));
    }
    // One flag is enough for all customers: the next one gets here only after its own order is
    // taken, which happens in the following service, when this customer has already been released.
    serving = true;
    while (serving)
        co_await nextFrame();

    if (auto* c = customer(currentCustomer)) {
        c->ResetAllMovements(); // ends the sit
        walk(c, "customer.leave");
    }
    co_await nextFrame();
}

// The keeper and the hands are fetched through lambdas at each use, so no raw pointer is held over
// a wait.
Routine LD8::ServingLoop() {
    auto keeper = [this] { return shopKeeper.get(); };
    auto hands = [this] { return IKhands.get(); };

    camera(0);
    expected = DonutProcess::TakeOder;
    paused = true;
    co_await startRoutine(waitForPress());

    walk(keeper(), "keeper.fromRegister");
    camera(1);
    co_await seconds(5);

    expected = DonutProcess::PickDough;
    camera(4);
    paused = true;
    announce(DonutProcess::PickDough, isDonut ? "level8.donut.takeDough" : "level8.cake.takeDough");
    // Lets CustomersLogic go on at its next check, which also starts the next arrival. That
    // arrival takes 21 seconds, while the waits left in this service add up to 45 even with
    // instant presses, so the next customer is at the register before the next service opens.
    ordering = false; // the customer now goes to a seat
    co_await startRoutine(waitForPress());

    showInstruction(DonutProcess::PickDough, false);
    walk(keeper(), "keeper.toShelf");
    co_await seconds(8);

    if (auto* h = hands()) h->RasieUpL(1);
    expected = DonutProcess::Blender;
    announce(DonutProcess::Blender, "level8.useBlender");
    paused = true;
    co_await startRoutine(waitForPress());

    showInstruction(DonutProcess::Blender, false);
    walk(keeper(), "keeper.toBlender");
    co_await seconds(5);

    camera(2);
    co_await seconds(3);

    if (auto* h = hands()) h->DownHandL();
    trigger(Blender, "work");
    co_await seconds(1);

    camera(4);
    if (auto* h = hands()) h->RasieUpL(1);
    co_await seconds(2);

    expected = DonutProcess::Oven;
    paused = true;
    announce(DonutProcess::Oven, isDonut ? "level8.donut.bake" : "level8.cake.bake");
    co_await startRoutine(waitForPress());

    showInstruction(DonutProcess::Oven, false);
    walk(keeper(), "keeper.toOven");
    co_await seconds(5);

    camera(3);
    co_await seconds(3);

    if (auto* h = hands()) h->DownHandL();
    // The oven has a separate trigger for cakes, while the blender uses the same one for both
    // products.
    trigger(Oven, isDonut ? "work" : "work2");
    co_await seconds(5);

    // After baking the hand shows entry 2 in place of the entry 1 it carried from the shelf.
    if (auto* h = hands()) h->RasieUpL(2);
    co_await seconds(3);

    expected = DonutProcess::Serving;
    paused = true;
    announce(DonutProcess::Serving, isDonut ? "level8.donut.serve" : "level8.cake.serve");
    co_await startRoutine(waitForPress());

    showInstruction(DonutProcess::Serving, false);
    walk(keeper(), "keeper.toCounter");
    co_await seconds(5);

    if (auto* h = hands()) h->DownHandL();
    serving = false; // the served customer leaves
    co_await seconds(5);

    // With three customers, services 1 and 2 each start another and service 3 shows the
    // level-complete screen. The next loop is started, not awaited, so a finished service ends
    // here instead of staying suspended under the later ones.
    if (index < startingCustomers) {
        index = index + 1;
        paused = true;
        startRoutine(ServingLoop());
    } else {
        if (levelComplete) levelComplete->setActive(true);
        logLine("Here 2 Comp");
    }
}

} // namespace candy
