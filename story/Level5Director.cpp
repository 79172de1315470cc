/*
 * Plays a scripted prologue, then serves four children one at a time. onStart starts proLog, which
 * hands over to ReleaseTheKids; that brings the children out, swaps the story camera for the
 * gameplay one behind a fade and starts GameSetup. `index` only drives the release. Once serving
 * starts, ask() opens a request in `expectedCandy` and `paused`, and GiveCandy() closes it on a
 * match. The services are awaited in turn, so this one pair of fields is enough for all the
 * children.
 */
#include "story/Level5Director.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/text/StringTable.hpp"
#include "flow/NotificationSystem.hpp"
#include "flow/ThoughtBouble.hpp"
#include "flow/Tutorial.hpp"
#include "flow/fadeOnCall.hpp"
#include "story/NPCActionsManger.hpp"
#include "story/StoryPath.hpp"

#include <fmt/format.h>

namespace candy {

namespace {
constexpr size_t kActors = 6; // the visitor, the owner and four children
constexpr size_t kColours = 4;
constexpr size_t kVisitor = 0;
constexpr size_t kOwner = 1;
// Indices into mats.
constexpr int kNone = -1;
// These positions must match the order of `mats` in the level data: white, pink, green, blue. The
// check can only count the entries, so a wrong order would pass it and show wrong colours.
constexpr int kWhite = 0;
constexpr int kPink = 1;
constexpr int kGreen = 2;
constexpr int kBlue = 3;
// The walks the level's story path must hold.
const std::vector<std::string_view> kWalks = {"visitor.arrive", "visitor.toOwner", "child.out",
                                              "child2.toFront", "child3.toFront",  "child4.toFront",
                                              "child.walkOff"};
} // namespace

void Level5Director::bind(ClassBuilder<Level5Director>& c) {
    c.field("ProActors", &Level5Director::ProActors);
    c.field("GameplayCamera", &Level5Director::GameplayCamera);
    c.field("fdr", &Level5Director::fdr);
    c.field("expectedCandy", &Level5Director::expectedCandy);
    c.field("paused", &Level5Director::paused);
    c.field("candyMachine", &Level5Director::candyMachine);
    c.field("levelComplete", &Level5Director::levelComplete);
    c.field("index", &Level5Director::index);
    c.field("mr", &Level5Director::mr);
    c.field("mats", &Level5Director::mats);
    c.field("requestPictures", &Level5Director::requestPictures);
    c.field("paths", &Level5Director::paths);
    c.op("changeMaterial", &Level5Director::changeMaterial, {"indexM"});
    c.op("GiveCandy", &Level5Director::GiveCandy, {"cand"});
    c.check([](const Level5Director& d) -> std::string {
        if (d.ProActors.size() < kActors)
            return fmt::format("ProActors: expected the visitor, the owner and four children ({}), got {}",
                               kActors, d.ProActors.size());
        if (!d.mr.empty() && d.mats.size() < kColours)
            return fmt::format("mats: expected {} materials (white, pink, green, blue), got {}", kColours,
                               d.mats.size());
        if (!d.paths) return "paths: expected the level's walks (a StoryPath), got none";
        if (std::string m = d.paths->missing(kWalks); !m.empty())
            return fmt::format("paths: expected the walks {} in {}, missing {}", StoryPath::quoted(kWalks),
                               d.paths->name(), m);
        return {};
    });
}

void Level5Director::onStart() {
    // Set here whatever the level data holds, because ReleaseTheKids counts from 1 to 4 to reach
    // actors 2 to 5.
    index = 1;
    expectedCandy = CandyType::blockyNone;
    paused = false;
    startRoutine(proLog());
}

// An index outside `mats` is logged and leaves the renderers as they were. kNone (-1) would end up
// there too, so callers test for it before calling.
void Level5Director::changeMaterial(int indexM) {
    if (indexM < 0 || static_cast<size_t>(indexM) >= mats.size()) {
        logError(fmt::format("Level5Director: no material {} (mats holds {})", indexM, mats.size()));
        return;
    }
    for (auto& r : mr)
        if (r) r->setSharedMaterial(mats[static_cast<size_t>(indexM)].get());
}

// A wrong candy changes nothing and the child goes on waiting. A candy given between requests has
// no lasting effect either, since ask() raises `paused` again.
void Level5Director::GiveCandy(CandyType cand) {
    if (cand == expectedCandy) paused = false;
}

NPCActionsManger* Level5Director::actor(size_t k) const {
    return k < ProActors.size() ? ProActors[k].get() : nullptr;
}

void Level5Director::walk(NPCActionsManger* who, std::string_view name) const {
    if (paths) paths->play(who, name);
}

// The dialogue is paced by fixed waits that add up to 43 seconds, with no signal from walks or
// speech. A longer walk or line needs a longer wait after it.
Routine Level5Director::proLog() {
    co_await seconds(1);
    if (auto* a = actor(kVisitor)) {
        walk(a, "visitor.arrive");
    }
    co_await seconds(14);
    if (auto* o = actor(kOwner)) {
        o->append(NPCAction::Wave, 2, 0);
        o->Talk(localText(world(), "level5.owner.hi"));
    }
    if (auto* a = actor(kVisitor)) walk(a, "visitor.toOwner");
    co_await seconds(5);
    if (auto* a = actor(kVisitor)) a->Talk(localText(world(), "level5.visitor.whatHappened"));
    co_await seconds(3);
    if (auto* o = actor(kOwner)) o->Talk(localText(world(), "level5.owner.shortOnCash"));
    if (auto* a = actor(kVisitor)) a->stopTalking();
    co_await seconds(5);
    if (auto* o = actor(kOwner)) o->Talk(localText(world(), "level5.owner.schoolRing"));
    co_await seconds(3);
    if (auto* o = actor(kOwner)) o->Talk(localText(world(), "level5.owner.helpSell"));
    co_await seconds(3);
    if (auto* a = actor(kVisitor)) a->Talk(localText(world(), "level5.visitor.sureWhyNot"));
    co_await seconds(9);
    startRoutine(ReleaseTheKids());
}

// Releases one child per run and then starts itself again. `index` 1 sends out actor 2 and `index`
// 4 sends out actor 5, three seconds apart; the fifth run finds `index` at 5 and goes on to the
// fade. The co_return keeps the earlier runs from reaching the fade as well.
Routine Level5Director::ReleaseTheKids() {
    if (index <= 4) {
        if (auto* c = actor(static_cast<size_t>(index) + 1)) walk(c, "child.out");
        index += 1;
        co_await seconds(3);
        startRoutine(ReleaseTheKids());
        co_await nextFrame();
        co_return;
    }
    co_await seconds(12);
    if (fadeOnCall* f = fdr.get()) {
        // Both times are set before PlayAnim so that this fade runs with them; the two-second wait
        // below is half of the 4 given here and must change with it.
        f->timetoFadeIN = 4;
        f->timetoFadeOut = 4;
        f->PlayAnim();
    }
    // Half-way into the fade-in, behind a cover that is only partly opaque.
    co_await seconds(2);
    // The main camera is looked up and switched off before GameplayCamera goes on; in the other
    // order the lookup could find the new camera.
    if (Camera* cam = Camera::main(world())) cam->node().setActive(false);
    if (auto* a = actor(kVisitor)) a->node().setActive(false);
    if (auto* o = actor(kOwner)) o->node().setActive(false);
    if (auto* t = Tutorial::Instance(world())) t->Show();
    if (GameplayCamera) GameplayCamera->setActive(true);
    startRoutine(GameSetup());
    co_await nextFrame();
}

// k is a position in ProActors and `request` one in requestPictures. A missing bubble or picture
// leaves just the spoken line, and the request opens even without the actor.
void Level5Director::ask(size_t k, size_t request, std::string_view key, CandyType kind) {
    if (auto* c = actor(k)) {
        c->Talk(localText(world(), key));
        if (c->tb && request < requestPictures.size()) c->tb->ShowPicture(requestPictures[request]);
    }
    expectedCandy = kind;
    paused = true;
}

Routine Level5Director::waitForCandy() {
    while (paused)
        co_await nextFrame();
}

// The three seconds pass even when no machine is set, so the pace of a service stays the same.
Routine Level5Director::work() {
    if (candyMachine) candyMachine->setTrigger("work");
    co_await seconds(3);
}

Routine Level5Director::leave(size_t k, std::string key) {
    // A served child turns away from the cart, says thank you and walks off for good.
    if (auto* c = actor(k)) {
        walk(c, "child.walkOff");
        c->Talk(localText(world(), key));
    }
    co_await seconds(4);
}

// The children begin at actor 2 but their walks are numbered from 1, hence k - 1: k = 3 plays
// "child2.toFront". A colour can be applied when the child asks (`askedColour`) or once the candy
// is given, just before the machine works (`servedColour`); kNone leaves the current one in place.
Routine Level5Director::walkUpAndServe(size_t k, size_t request, std::string key, CandyType kind,
                                       int askedColour, int servedColour, std::string thanks) {
    // Each child in line stands one second's walk further back than the one before.
    if (auto* c = actor(k)) walk(c, fmt::format("child{}.toFront", k - 1));
    co_await seconds(3);
    ask(k, request, key, kind);
    if (askedColour != kNone) changeMaterial(askedColour);
    co_await startRoutine(waitForCandy());
    if (servedColour != kNone) changeMaterial(servedColour);
    co_await startRoutine(work());
    co_await startRoutine(leave(k, thanks));
}

Routine Level5Director::GameSetup() {
    changeMaterial(kWhite);
    if (auto* n = NotificationSystem::Instance(world())) n->Show();
    if (auto* c = actor(2)) c->append(NPCAction::WipeMouth, 1, 0);
    co_await seconds(5);

    // The first child has no walk to the front, so this service is written out instead of going
    // through walkUpAndServe. The white material was already set above.
    ask(2, 0, "level5.child1.ask", CandyType::White);
    co_await startRoutine(waitForCandy());
    if (auto* t = Tutorial::Instance(world())) t->Hide();
    co_await startRoutine(work());
    co_await startRoutine(leave(2, "level5.child1.thanks"));

    // Actor 4 is the third child, waving from the line as the second is called up; actor 5, the
    // fourth, does the same before its own turn.
    if (auto* c = actor(4)) c->append(NPCAction::Wave, 1, 0);
    co_await startRoutine(
        walkUpAndServe(3, 1, "level5.child2.ask", CandyType::Purple, kPink, kNone, "level5.child2.thanks"));
    co_await startRoutine(
        walkUpAndServe(4, 2, "level5.child3.ask", CandyType::Blue, kBlue, kNone, "level5.child3.thanks"));
    if (auto* c = actor(5)) c->append(NPCAction::Wave, 1, 0);
    // The green candy's colour comes only once the candy is in.
    co_await startRoutine(
        walkUpAndServe(5, 3, "level5.child4.ask", CandyType::Green, kNone, kGreen, "level5.child4.thanks"));

    // Reached only after the fourth child's leave() has finished, because each service above is
    // awaited.
    if (levelComplete) levelComplete->setActive(true);
}

} // namespace candy
