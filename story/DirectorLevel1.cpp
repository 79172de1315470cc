/*
 * Runs the level as one chain of timed coroutines: onStart starts the prologue, which starts the
 * customers' part as its last act. From there each service is awaited before the next begins, so
 * at most one request is open at a time. The chain and the player meet in two fields: ask() sets
 * `expectedCandy` and raises `paused`, GiveCandy() lowers `paused` on a match, and waitForCandy()
 * looks at it once a frame.
 */
#include "story/DirectorLevel1.hpp"

#include "engine/audio/Sound.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/text/StringTable.hpp"
#include "flow/NotificationSystem.hpp"
#include "flow/Tutorial.hpp"
#include "story/NPCActionsManger.hpp"
#include "story/StoryPath.hpp"

#include <fmt/format.h>

namespace candy {

namespace {
constexpr size_t kCustomers = 5;
// The walks the level's story path must hold.
const std::vector<std::string_view> kWalks = {
    "prologue.toShop",     "prologue.intoShop",   "customer2.toCounter", "customer3.toCounter",
    "customer4.toCounter", "customer5.toCounter", "customer.walkOff"};
} // namespace

void DirectorLevel1::bind(ClassBuilder<DirectorLevel1>& c) {
    c.field("ProActors", &DirectorLevel1::ProActors);
    c.field("GameActors", &DirectorLevel1::GameActors);
    c.field("expectedCandy", &DirectorLevel1::expectedCandy);
    c.field("paused", &DirectorLevel1::paused);
    c.field("levelComplete", &DirectorLevel1::levelComplete);
    c.field("served", &DirectorLevel1::served);
    c.field("wrong", &DirectorLevel1::wrong);
    c.field("paths", &DirectorLevel1::paths);
    c.op("GiveCandy", &DirectorLevel1::GiveCandy, {"cand"});
    c.check([](const DirectorLevel1& d) -> std::string {
        if (d.ProActors.empty()) return "ProActors: expected the prologue's character, got an empty list";
        if (d.GameActors.size() < kCustomers)
            return fmt::format("GameActors: expected at least {} customers, got {}", kCustomers,
                               d.GameActors.size());
        if (!d.paths) return "paths: expected the level's walks (a StoryPath), got none";
        if (std::string m = d.paths->missing(kWalks); !m.empty())
            return fmt::format("paths: expected the walks {} in {}, missing {}", StoryPath::quoted(kWalks),
                               d.paths->name(), m);
        return {};
    });
}

void DirectorLevel1::onStart() {
    expectedCandy = CandyType::blockyNone;
    paused = false;
    startRoutine(proLog());
}

// The sound has to be chosen before `paused` is lowered, as it plays only while a request is open.
// With Donut expected, a PurplePop plays `wrong` and the customer goes on waiting; a Donut plays
// `served` and ends the wait. `expectedCandy` keeps its value afterwards, so the same candy
// touching again finds `paused` false and changes nothing.
void DirectorLevel1::GiveCandy(CandyType cand) {
    if (paused) {
        Ref<Sound> sound = cand == expectedCandy ? served : wrong;
        if (sound) sound->Play();
    }
    if (cand == expectedCandy) paused = false;
}

NPCActionsManger* DirectorLevel1::customer(size_t k) const {
    return k < GameActors.size() ? GameActors[k].get() : nullptr;
}

void DirectorLevel1::walk(NPCActionsManger* who, std::string_view name) const {
    if (paths) paths->play(who, name);
}

Routine DirectorLevel1::proLog() {
    co_await seconds(1);
    // Looked up again after each wait instead of keeping a raw pointer across it, as the actor
    // could be gone by then.
    auto actor = [this]() { return ProActors.empty() ? nullptr : ProActors[0].get(); };
    if (auto* a = actor()) {
        a->append(NPCAction::Idle, 2, 0);
        a->Talk(localText(world(), "level1.prologue.wantCandy"));
        a->append(NPCAction::CheckTime, 1, 0);
        a->append(NPCAction::Idle, 2, 0);
    }
    co_await seconds(3);
    if (auto* a = actor()) {
        a->Talk(localText(world(), "level1.prologue.goToShop"));
        walk(a, "prologue.toShop");
    }
    co_await seconds(5);
    if (auto* a = actor()) {
        walk(a, "prologue.intoShop");
        a->stopTalking();
    }
    // The waits are fixed times, not signals that a walk has ended: 1 + 3 + 5 + 28 puts the
    // customers' part about 37 seconds after the start. Longer walks need longer waits.
    co_await seconds(28);
    startRoutine(GameSetup());
}

// The request opens even if customer k is missing, so the right candy is still needed for the
// level to go on.
void DirectorLevel1::ask(size_t k, std::string_view key, CandyType kind) {
    if (auto* c = customer(k)) c->Talk(localText(world(), key));
    expectedCandy = kind;
    paused = true;
}

Routine DirectorLevel1::waitForCandy() {
    while (paused)
        co_await nextFrame();
}

Routine DirectorLevel1::leave(size_t k, std::string key) {
    // A served customer turns away from the counter, says goodbye and walks off for good.
    if (auto* c = customer(k)) {
        walk(c, "customer.walkOff");
        c->Talk(localText(world(), key));
    }
    co_await seconds(4);
}

// k counts from 0 but the walk names count from 1: k = 1 plays "customer2.toCounter". The keys are
// strings taken by value, so the coroutine owns them across its waits.
Routine DirectorLevel1::walkUpAndServe(size_t k, std::string request, CandyType kind, std::string thanks) {
    // The customers wait in line, each a little further back than the one before.
    walk(customer(k), fmt::format("customer{}.toCounter", k + 1));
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
    // The first customer is served without a walk to the counter, so the steps are written out
    // here, with the tutorial hidden as soon as the right candy arrives.
    ask(0, "level1.customer1.ask", CandyType::Donut);
    co_await startRoutine(waitForCandy());
    if (auto* t = Tutorial::Instance(world())) t->Hide();
    co_await startRoutine(leave(0, "level1.customer1.thanks"));

    // Index 3 is the fourth customer, who waves from the line as the second is called up.
    if (auto* c = customer(3)) c->append(NPCAction::Wave, 1, 0);
    co_await startRoutine(
        walkUpAndServe(1, "level1.customer2.ask", CandyType::PurplePop, "level1.customer2.thanks"));
    co_await startRoutine(
        walkUpAndServe(2, "level1.customer3.ask", CandyType::PurplePop, "level1.customer3.thanks"));
    if (auto* c = customer(4)) c->append(NPCAction::Wave, 1, 0);
    co_await startRoutine(
        walkUpAndServe(3, "level1.customer4.ask", CandyType::Donut, "level1.customer4.thanks"));
    co_await startRoutine(
        walkUpAndServe(4, "level1.customer5.ask", CandyType::PurplePop, "level1.customer5.thanks"));

    if (levelComplete) levelComplete->setActive(true);
}

} // namespace candy
