/*
 * Runs the level as a chain of routines: proLog plays the prologue and starts GameSetup, which
 * serves customers 0 to 4 one after another. A request is opened by ask(), which sets
 * expectedCandy and paused; waitForCandy then holds the script until GiveCandy receives the
 * matching kind and clears paused. Between requests the script runs on fixed waits and does not
 * ask the characters whether their queued actions are finished.
 */
#include "story/DirectorLevel1.hpp"

#include "engine/audio/Sound.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "flow/NotificationSystem.hpp"
#include "flow/Tutorial.hpp"
#include "story/NPCActionsManger.hpp"

#include <fmt/format.h>

namespace candy {

namespace {
// GameSetup addresses customers 0 to 4 by index, so this number has to grow with any customer
// added there.
constexpr size_t kCustomers = 5;
} // namespace

void DirectorLevel1::bind(ClassBuilder<DirectorLevel1>& c) {
    c.field("ProActors", &DirectorLevel1::ProActors);
    c.field("GameActors", &DirectorLevel1::GameActors);
    c.field("expectedCandy", &DirectorLevel1::expectedCandy);
    c.field("paused", &DirectorLevel1::paused);
    c.field("levelComplete", &DirectorLevel1::levelComplete);
    c.field("served", &DirectorLevel1::served);
    c.field("wrong", &DirectorLevel1::wrong);
    c.op("GiveCandy", &DirectorLevel1::GiveCandy, {"cand"});
    c.check([](const DirectorLevel1& d) -> std::string {
        if (d.ProActors.empty()) return "ProActors: expected the prologue's character, got an empty list";
        if (d.GameActors.size() < kCustomers)
            return fmt::format("GameActors: expected at least {} customers, got {}", kCustomers,
                               d.GameActors.size());
        return {};
    });
}

void DirectorLevel1::onStart() {
    expectedCandy = CandyType::blockyNone;
    paused = false;
    startRoutine(proLog());
}

// A wrong candy plays its sound and leaves the request open. expectedCandy keeps its value after a
// request is served, so the test of paused keeps a second donut handed over afterwards silent.
void DirectorLevel1::GiveCandy(CandyType cand) {
    if (paused) {
        Ref<Sound> sound = cand == expectedCandy ? served : wrong;
        if (sound) sound->Play();
    }
    if (cand == expectedCandy) paused = false;
}

// Gives null for an index past the end as well as for an empty entry. Callers then skip that
// character's actions while the script itself goes on.
NPCActionsManger* DirectorLevel1::customer(size_t k) const {
    return k < GameActors.size() ? GameActors[k].get() : nullptr;
}

Routine DirectorLevel1::proLog() {
    co_await seconds(1);
    // Looked up afresh after each wait, since the character may be gone by the time the routine
    // resumes.
    auto actor = [this]() { return ProActors.empty() ? nullptr : ProActors[0].get(); };
    if (auto* a = actor()) {
        a->append(NPCAction::Idle, 2, 0);
        a->Talk("I want to eat this candy.");
        a->append(NPCAction::CheckTime, 1, 0);
        a->append(NPCAction::Idle, 2, 0);
    }
    co_await seconds(3);
    if (auto* a = actor()) {
        a->Talk("Let's go to shop.");
        a->append(NPCAction::Rotate, 140, 60);
        a->append(NPCAction::Move, 12, 1);
    }
    co_await seconds(5);
    if (auto* a = actor()) {
        a->append(NPCAction::Rotate, 90, 30);
        a->append(NPCAction::Move, 19, 0.5f);
        a->stopTalking();
        a->append(NPCAction::Rotate, 125, 30);
        a->append(NPCAction::Move, 3, 0.5f);
    }
    // GameSetup therefore starts 1 + 3 + 5 + 28 = 37 seconds after the prologue, whatever is left
    // in the character's queue.
    co_await seconds(28);
    startRoutine(GameSetup());
}

void DirectorLevel1::ask(size_t k, const std::string& line, CandyType kind) {
    if (auto* c = customer(k)) c->Talk(line);
    expectedCandy = kind;
    paused = true;
}

// Returns without waiting if no request is open, so ask() has to come first.
Routine DirectorLevel1::waitForCandy() {
    while (paused)
        co_await nextFrame();
}

// The line is taken by value because a routine can outlive the caller's string; a reference might
// dangle once it is suspended. ask() is a plain function and can take one.
Routine DirectorLevel1::leave(size_t k, std::string line) {
    if (auto* c = customer(k)) c->walkOff(line);
    co_await seconds(4);
}

Routine DirectorLevel1::walkUpAndServe(size_t k, float walkSeconds, std::string request, CandyType kind,
                                       std::string thanks) {
    if (auto* c = customer(k)) c->append(NPCAction::Move, walkSeconds, 0.5f);
    // This wait does not follow walkSeconds: a customer given a longer walk is still on the way
    // when the request opens.
    co_await seconds(3);
    ask(k, request, kind);
    co_await startRoutine(waitForCandy());
    co_await startRoutine(leave(k, thanks));
}

Routine DirectorLevel1::GameSetup() {
    if (auto* n = NotificationSystem::Instance(world())) n->Show();
    if (auto* c = customer(0)) c->append(NPCAction::WipeMouth, 1, 0);
    co_await seconds(5);

    if (auto* t = Tutorial::Instance(world())) t->Show();
    // Customer 0 asks without walking up, and the tutorial stays on screen until the donut is
    // handed over. The other four go through walkUpAndServe.
    ask(0, "I need a donut for my 2 years old.", CandyType::Donut);
    co_await startRoutine(waitForCandy());
    if (auto* t = Tutorial::Instance(world())) t->Hide();
    co_await startRoutine(leave(0, "Thanks"));

    // A customer further down the line is given something to do while another one is served.
    if (auto* c = customer(3)) c->append(NPCAction::Wave, 1, 0);
    co_await startRoutine(
        walkUpAndServe(1, 1, "I want the purple candy.", CandyType::PurplePop, "Wow Thats Tasty \n :)"));
    co_await startRoutine(walkUpAndServe(2, 2, "I need the best selling purple pop.", CandyType::PurplePop,
                                         "Well that tasted Horible."));
    if (auto* c = customer(4)) c->append(NPCAction::Wave, 1, 0);
    co_await startRoutine(
        walkUpAndServe(3, 3, "My teeth are dead. Donut will work.", CandyType::Donut, "Awesome"));
    co_await startRoutine(walkUpAndServe(4, 5, "I want this candy.", CandyType::PurplePop,
                                         "I was in line from about an hour."));

    if (levelComplete) levelComplete->setActive(true);
}

} // namespace candy
