/*
 * Plays the fifth level from a scene written out as text, stepping a test world frame by frame
 * until its game clock reaches the moment to be checked. The fixture loads that scene and finds
 * the director, whose index, paused and expectedCandy tell how far the story is; a request is open
 * while paused is true, and GiveCandy with the asked kind closes it. Times add up from the start
 * of the level, so a test can only move forward. Further tests feed broken scenes to the loader
 * and compare its messages, or call the machine's trigger handler directly without physics.
 */
#include "story/Level5Director.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "flow/ThoughtBouble.hpp"
#include "flow/Tutorial.hpp"
#include "flow/fadeOnCall.hpp"
#include "story/Candy.hpp"
#include "story/NPCActionsManger.hpp"
#include "story/StoryPath.hpp"
#include "story/leve5candyChecker.hpp"
#include "support/SceneFixture.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>

using namespace candy;
using candy::test::TestWorld;

namespace {

// The level's cast without its looks: six characters, the two cameras, the fade, the hint, the
// machine and two renderers that take the request's colour.
// The level's own walks, as the level build writes them into level_05.json.
std::string levelWalks() {
    std::ifstream f(CANDY_SOURCE_DIR "/levels/src/parts/level_05_paths.json");
    // Just the list under "walks" is returned, again as text, because levelText pastes it straight
    // into the StoryPath asset.
    return candy::Json::parse(f).at("walks").dump();
}

// Both text arguments are pasted in as raw JSON. That is why the default of `paths` carries its
// own quotes, and why a caller can pass null to leave the reference out.
std::string levelText(int actors = 6, const std::string& walks = levelWalks(),
                      const char* paths = "\"#walks\"") {
    std::string people, refs;
    for (int i = 0; i < actors; ++i) {
        // Character i gets the ids p, b, t and i followed by its number, which tie the bubble to
        // its text and picture. The picture starts inactive, so a test that finds it active knows
        // that a request switched it on. Each entry begins with a comma because the list follows
        // the Director node.
        people += fmt::format(R"(,{{"id": "p{0}", "name": "P{0}", "components": [
            {{"class": "Animator", "fields": {{"controller": "#walker"}}}},
            {{"class": "NPCActionsManger", "fields": {{"tb": "#b{0}/ThoughtBouble"}}}}],
          "children": [{{"id": "b{0}", "name": "Bubble", "components": [{{"class": "ThoughtBouble",
            "fields": {{"RefernceOfOBJTEX": "#t{0}/Text", "picture": "#i{0}/Image"}}}}],
            "children": [{{"id": "t{0}", "name": "Line", "components": [{{"class": "Text"}}]}},
                         {{"id": "i{0}", "name": "Picture", "active": false,
                           "components": [{{"class": "Image"}}]}}]}}]}})",
                              i);
        refs += fmt::format(R"({}"#p{}/NPCActionsManger")", i ? ", " : "", i);
    }
    // The expected errors name positions in this text: the Director is nodes[8] and the walks are
    // assets[11]. The characters come after the Director, so their number does not move it. Mind
    // the two colour orders: mats runs white, pink, green, blue, but requestPictures runs white,
    // pink, blue, green. Grey is in neither, so a renderer still showing it has not been coloured
    // yet.
    return fmt::format(R"({{
  "assets": [
    {{"id": "walker", "class": "AnimatorController", "fields": {{
      "parameters": [{{"name": "Speed_f", "type": "Float"}}, {{"name": "isWaving", "type": "Bool"}},
                     {{"name": "IsWipingMouth", "type": "Bool"}}],
      "layers": [{{"name": "Base", "states": [{{"name": "Idle"}}]}}]}}}},
    {{"id": "machineCtl", "class": "AnimatorController", "fields": {{
      "parameters": [{{"name": "work", "type": "Trigger"}}],
      "layers": [{{"name": "Base", "states": [{{"name": "Idle"}}, {{"name": "Work"}}],
        "transitions": [{{"from": "Idle", "to": "Work", "conditions": [{{"parameter": "work", "mode": "If"}}]}}]}}]}}}},
    {{"id": "white", "class": "Material"}}, {{"id": "pink", "class": "Material"}},
    {{"id": "green", "class": "Material"}}, {{"id": "blue", "class": "Material"}},
    {{"id": "grey", "class": "Material"}},
    {{"id": "picWhite", "class": "Sprite"}}, {{"id": "picPink", "class": "Sprite"}},
    {{"id": "picBlue", "class": "Sprite"}}, {{"id": "picGreen", "class": "Sprite"}},
    {{"id": "walks", "class": "StoryPath", "fields": {{"walks": {}}}}}],
  "nodes": [
    {{"name": "StoryCam", "tag": "MainCamera", "components": [{{"class": "Camera"}}]}},
    {{"id": "gameCam", "name": "GameCam", "tag": "MainCamera", "active": false, "components": [{{"class": "Camera"}}]}},
    {{"id": "fade", "name": "Fade", "components": [
      {{"class": "fadeOnCall", "fields": {{"timetoFadeIN": 0, "timetoFadeOut": 0.5, "fadeImage": "#cover"}}}}],
      "children": [{{"id": "cover", "name": "Cover", "components": [{{"class": "RectLayout"}}, {{"class": "Image"}}]}}]}},
    {{"name": "Hand", "components": [{{"class": "Tutorial"}}]}},
    {{"id": "machine", "name": "Machine", "components": [{{"class": "Animator", "fields": {{"controller": "#machineCtl"}}}}]}},
    {{"id": "r0", "name": "Treat", "components": [{{"class": "MeshRenderer", "fields": {{"material": "#grey"}}}}]}},
    {{"id": "r1", "name": "Wrap", "components": [{{"class": "MeshRenderer", "fields": {{"material": "#grey"}}}}]}},
    {{"id": "complete", "name": "Complete", "active": false}},
    {{"id": "director", "name": "Director", "components": [{{"class": "Level5Director", "fields": {{
      "ProActors": [{}], "GameplayCamera": "#gameCam", "fdr": "#fade/fadeOnCall",
      "candyMachine": "#machine/Animator", "levelComplete": "#complete",
      "mr": ["#r0/MeshRenderer", "#r1/MeshRenderer"], "mats": ["#white", "#pink", "#green", "#blue"],
      "requestPictures": ["#picWhite", "#picPink", "#picBlue", "#picGreen"], "paths": {}}}}}]}}{}]
}})",
                       walks, refs, paths, people);
}

// Holds a fresh world with the full cast. The director pointer belongs to that world and is valid
// as long as the fixture lives.
struct Level5 {
    TestWorld w;
    Level5Director* director = nullptr;
    Level5() {
        candy::test::loadSceneText(w, levelText());
        director = w->find("Director")->getComponent<Level5Director>();
    }
    double now() { return w->clock().time; }
    // Steps until the game clock reads `t` seconds.
    void until(double t) {
        // Stops on the first frame at or past `t`, so the clock can overshoot by up to a frame. A
        // time already passed steps nothing, which is why callers ask for rising times.
        while (now() < t)
            w.frames(1);
    }
    Node* node(const char* name) { return w->find(name); }
    // Actor 0 is the visitor, 1 the owner and 2 to 5 the four children, the order in which
    // levelText lists them in ProActors.
    NPCActionsManger* actor(int k) {
        return node(fmt::format("P{}", k).c_str())->getComponent<NPCActionsManger>();
    }
    std::string line(int k) {
        return node(fmt::format("P{}/Bubble/Line", k).c_str())->getComponent<Text>()->text;
    }
    // Reads the first of the two renderers; the tests compare the second, Wrap, where it matters.
    Material* treat() { return node("Treat")->getComponent<MeshRenderer>()->sharedMaterial(); }
    // Turns a colour name into the director's own material. The names must stay in the order of
    // mats in levelText; a name not listed gives null.
    Material* material(const std::string& colour) {
        const char* order[] = {"white", "pink", "green", "blue"};
        for (size_t i = 0; i < 4; ++i)
            if (colour == order[i]) return director->mats[i].get();
        return nullptr;
    }
};

// A candy of `type` touching the machine's volume.
struct CandyBody {
    Node* node;
    Collider* collider;
    CandyBody(TestWorld& w, CandyType type, bool isCandy = true) {
        node = w.node("Body");
        collider = node->addComponent<SphereCollider>();
        // With isCandy false the body is a bare collider and `type` goes unused, which stands for
        // something else falling into the machine.
        if (isCandy) node->addComponent<Candy>()->type = type;
    }
};

} // namespace

TEST(Level5Director, PrologueReleasesFourChildrenThenFadesAndSwitchesTheView) {
    Level5 l;
    auto* fade = l.node("Fade")->getComponent<fadeOnCall>();
    // The prologue takes 43 s; the children then come out 3 s apart.
    l.until(42.8);
    EXPECT_EQ(l.line(0), "Sure why not?");
    EXPECT_EQ(l.line(1), "Can you help me to sell candy!");
    // The index counts the actor released last: the owner, 1, has had its turn and no child is out
    // yet.
    EXPECT_EQ(l.director->index, 1);
    for (int child = 2; child <= 5; ++child) {
        // Child 2 is due at 43 s, child 3 at 46, child 4 at 49 and child 5 at 52. Looking 0.2 s
        // before and after each pins the release down without depending on the exact frame.
        double release = 43 + 3 * (child - 2);
        l.until(release - 0.2);
        EXPECT_EQ(l.director->index, child - 1) << "child " << child;
        EXPECT_FALSE(l.actor(child)->isActing) << "child " << child;
        l.until(release + 0.2);
        EXPECT_EQ(l.director->index, child) << "child " << child;
        EXPECT_TRUE(l.actor(child)->isActing) << "child " << child;
    }
    // The fifth run waits 12 s, fades for 4 + 4 s and switches the view 2 s into the fade.
    l.until(66.8);
    // The fade is due at 67 s: one more 3 s gap after child 5 at 52 gives 55, plus the 12 s wait.
    // Until then the fader keeps the 0 from the scene, so the change to 4 shows that the director
    // has started it.
    EXPECT_EQ(fade->timetoFadeIN, 0);
    l.until(67.2);
    EXPECT_EQ(fade->timetoFadeIN, 4);
    EXPECT_EQ(fade->timetoFadeOut, 4);
    EXPECT_TRUE(l.node("Cover")->activeSelf());
    // The view switches at 69 s, 2 s into the fade, so these two looks stand on either side of it.
    l.until(68.8);
    EXPECT_FALSE(l.node("GameCam")->activeSelf());
    EXPECT_FALSE(l.node("Hand")->activeSelf());
    l.until(69.2);
    EXPECT_TRUE(l.node("GameCam")->activeSelf());
    EXPECT_FALSE(l.node("StoryCam")->activeSelf());
    // Both cameras carry the MainCamera tag, so this holds only if the lookup goes by which of
    // them is active.
    EXPECT_EQ(Camera::main(l.w.world()), l.node("GameCam")->getComponent<Camera>());
    EXPECT_FALSE(l.node("P0")->activeSelf());
    EXPECT_FALSE(l.node("P1")->activeSelf());
    EXPECT_TRUE(l.node("Hand")->activeSelf());
    // Covered only in part: the cover is still fading in.
    float alpha = l.node("Cover")->getComponent<Image>()->color.a;
    // At 69.2 s the fade-in has run 2.2 of its 4 s, so the alpha should be about 0.55. The wide
    // limits leave room for rounding to frames.
    EXPECT_GT(alpha, 0.3f);
    EXPECT_LT(alpha, 0.7f);
    EXPECT_EQ(l.treat(), l.material("white"));
    // The first child asks 5 s after the switch, with the white picture in its bubble.
    EXPECT_EQ(l.director->expectedCandy, CandyType::blockyNone);
    // The switch at 69 s plus 5 s puts the first request at 74.
    l.until(74.2);
    EXPECT_EQ(l.director->expectedCandy, CandyType::White);
    EXPECT_TRUE(l.director->paused);
    EXPECT_EQ(l.line(2), "Need a White one.");
    auto* picture = l.node("P2/Bubble/Picture");
    EXPECT_TRUE(picture->activeSelf());
    // Compares the sprite objects themselves, so an equal-looking copy would not pass.
    EXPECT_EQ(picture->getComponent<Image>()->sprite.get(), l.director->requestPictures[0].get());
}

TEST(Level5Director, RequestsInOrderWithTheirColoursAndTheMachineWorksAfterEach) {
    Level5 l;
    auto* machine = l.node("Machine")->getComponent<Animator>();
    // One row for each child in the order they ask. For the first three the machine already shows
    // the asked colour while the child waits; the last one still sees blue from the request
    // before, and green appears once the candy is in.
    struct Request {
        int child;
        CandyType kind;
        const char* line;
        const char* colourAsked;  // the machine's candy while the child waits
        const char* colourServed; // and once the candy is in
    } requests[] = {{2, CandyType::White, "Need a White one.", "white", "white"},
                    {3, CandyType::Purple, "I want the pink cotton candy.", "pink", "pink"},
                    {4, CandyType::Blue, "I want blue candy.", "blue", "blue"},
                    {5, CandyType::Green, "Uncle I want green one.", "blue", "green"}};
    for (const auto& r : requests) {
        l.until(l.now() + 0.1);
        // The limit of 200 s on the game clock turns a request that never comes into a failed
        // check instead of an endless loop. The 30 s waits below count towards it: the first
        // request is at about 74 s and three waits add 90, so longer waits need a higher limit.
        while (!l.director->paused && l.now() < 200)
            l.w.frames(1);
        ASSERT_TRUE(l.director->paused) << r.line;
        EXPECT_EQ(l.director->expectedCandy, r.kind) << r.line;
        EXPECT_EQ(l.line(r.child), r.line);
        EXPECT_EQ(l.treat(), l.material(r.colourAsked)) << r.line;
        EXPECT_EQ(machine->currentStateName(), "Idle") << r.line;
        // Waiting stands no time limit; a wrong kind is ignored.
        l.director->GiveCandy(CandyType::Red);
        // Half a minute passes after the wrong candy, so the request is shown to outlast both the
        // mistake and the wait.
        l.until(l.now() + 30);
        EXPECT_TRUE(l.director->paused) << r.line;
        l.director->GiveCandy(r.kind);
        // The director gets two frames to go on after the candy and the machine's animator to take
        // its trigger.
        l.w.frames(2);
        EXPECT_FALSE(l.director->paused);
        EXPECT_EQ(l.treat(), l.material(r.colourServed)) << r.line;
        EXPECT_EQ(l.node("Wrap")->getComponent<MeshRenderer>()->sharedMaterial(), l.treat());
        EXPECT_EQ(machine->currentStateName(), "Work") << r.line;
        // The test controller has no transition from Work back to Idle. Without this reset the
        // Idle check in the next round would fail.
        machine->play("Idle");
        // The child thanks 3 s later and its picture goes with the answer.
        l.until(l.now() + 3.1);
        EXPECT_FALSE(l.node(fmt::format("P{}/Bubble/Picture", r.child).c_str())->activeSelf()) << r.line;
        EXPECT_FALSE(l.node("Hand")->activeSelf());
    }
    EXPECT_EQ(l.line(5), "Awesome");
    EXPECT_FALSE(l.node("Complete")->activeSelf());
    // The level is not complete when the last child gives its thanks, checked just above, but it
    // is 4.1 s later.
    l.until(l.now() + 4.1);
    EXPECT_TRUE(l.node("Complete")->activeSelf());
}

TEST(Level5Director, ChangeMaterialGivesEveryRendererTheColourAndRefusesOtherIndices) {
    Level5 l;
    const char* colours[] = {"white", "pink", "green", "blue"};
    for (int i = 0; i < 4; ++i) {
        l.director->changeMaterial(i);
        EXPECT_EQ(l.treat(), l.material(colours[i]));
        EXPECT_EQ(l.node("Wrap")->getComponent<MeshRenderer>()->sharedMaterial(), l.material(colours[i]));
    }
    // These are the nearest indices outside 0 to 3. The loop above ended on blue, so blue still
    // showing means the refused call changed nothing.
    for (int bad : {-1, 4}) {
        // Emptying the log first lets the size check prove that one bad call writes exactly one
        // line.
        l.w.log().clear();
        l.director->changeMaterial(bad);
        EXPECT_EQ(l.treat(), l.material("blue"));
        ASSERT_EQ(l.w.log().entries().size(), 1u);
        EXPECT_EQ(l.w.log().entries()[0].text,
                  fmt::format("Level5Director: no material {} (mats holds 4)", bad));
    }
}

TEST(Level5Director, SceneWithoutSixCharactersIsRefused) {
    TestWorld w;
    // Five characters are one short of the cast, and the scene is refused at load, before any of
    // the story runs.
    EXPECT_EQ(candy::test::sceneError(w, levelText(5)),
              "test.json: nodes[8].components[0]: Level5Director: ProActors: expected the visitor, the owner "
              "and four children (6), got 5");
}

TEST(Level5Director, WalksAreTheLevelsStoryPath) {
    Level5 l;
    // Just after the first second the visitor has been given its walk and is on the first step, so
    // the queue still holds nearly all of it.
    l.until(1.05);
    const auto& q = l.actor(0)->ActingNode; // the visitor's first walk, as the table gives it
    const StoryWalk* arrive = l.director->paths->walk("visitor.arrive");
    ASSERT_NE(arrive, nullptr);
    ASSERT_FALSE(arrive->steps.empty());
    // The first step has started; the rest wait in the queue in order.
    ASSERT_EQ(q.size() + 1, arrive->steps.size());
    for (size_t i = 0; i < q.size(); ++i) {
        EXPECT_EQ(q[i].act, arrive->steps[i + 1].act) << i;
        EXPECT_EQ(q[i].time, arrive->steps[i + 1].time) << i;
        EXPECT_EQ(q[i].speed, arrive->steps[i + 1].speed) << i;
    }
}

TEST(Level5Director, MissingOrBadWalksAreRefusedAtLoad) {
    const std::string step = R"({"act": "Move", "time": 1, "speed": 0.5})";
    // Holds all the walks the director asks for, each with a single valid step. Used with a null
    // reference, it makes the missing StoryPath the one thing wrong in that scene.
    const std::string all = fmt::format(
        R"([{{"name": "visitor.arrive", "steps": [{0}]}}, {{"name": "visitor.toOwner", "steps": [{0}]}},
            {{"name": "child.out", "steps": [{0}]}}, {{"name": "child2.toFront", "steps": [{0}]}},
            {{"name": "child3.toFront", "steps": [{0}]}}, {{"name": "child4.toFront", "steps": [{0}]}},
            {{"name": "child.walkOff", "steps": [{0}]}}])",
        step);
    // A null path or missing walks are reported by the director, at nodes[8]. Duplicate names,
    // empty names, empty step lists and bad times are reported by the StoryPath asset itself, at
    // assets[11], even where other walks are missing too. The row with both an empty name and no
    // steps expects the name to be reported first.
    struct Case {
        std::string walks;
        const char* paths;
        std::string error;
    } cases[] = {
        {all, "null",
         "test.json: nodes[8].components[0]: Level5Director: paths: expected the level's walks (a "
         "StoryPath), got none"},
        {fmt::format(
             R"([{{"name": "visitor.arrive", "steps": [{0}]}}, {{"name": "child.out", "steps": [{0}]}}])",
             step),
         "\"#walks\"",
         "test.json: nodes[8].components[0]: Level5Director: paths: expected the walks \"visitor.arrive\", "
         "\"visitor.toOwner\", \"child.out\", \"child2.toFront\", \"child3.toFront\", \"child4.toFront\" "
         "and \"child.walkOff\" in walks, missing \"visitor.toOwner\", \"child2.toFront\", "
         "\"child3.toFront\", "
         "\"child4.toFront\", \"child.walkOff\""},
        {fmt::format(R"([{{"name": "child.out", "steps": [{0}]}}, {{"name": "child.out", "steps": [{0}]}}])",
                     step),
         "\"#walks\"",
         "test.json: assets[11].fields: StoryPath: walks[1].name: expected a name no other walk has, got "
         "\"child.out\" "
         "(also walks[0])"},
        {R"([{"name": "child.out", "steps": []}])", "\"#walks\"",
         "test.json: assets[11].fields: StoryPath: walks[0].steps: expected at least one step, got none"},
        {R"([{"name": "", "steps": []}])", "\"#walks\"",
         "test.json: assets[11].fields: StoryPath: walks[0].name: expected the walk's name, got \"\""},
        {R"([{"name": "child.out", "steps": [{"act": "Move", "time": -2, "speed": 0.5}]}])", "\"#walks\"",
         "test.json: assets[11].fields: StoryPath: walks[0].steps[0]: expected a time of 0 or more and a "
         "finite speed, got "
         "time -2 and speed 0.5"},
        {R"([{"name": "child.out", "steps": [{"act": "Run", "time": 2, "speed": 0.5}]}])", "\"#walks\"", ""},
    };
    for (const Case& c : cases) {
        TestWorld w;
        std::string error = candy::test::sceneError(w, levelText(6, c.walks, c.paths));
        if (c.error.empty()) // an unknown step is refused by the enum's decoder, naming its path
            EXPECT_NE(error.find("assets[11].fields.walks[0].steps[0].act"), std::string::npos) << error;
        else
            EXPECT_EQ(error, c.error) << c.walks;
    }
}

TEST(StoryPath, AnUnknownWalkIsLoggedAndQueuesNothing) {
    Level5 l;
    NPCActionsManger* kid = l.actor(2);
    // The queue is measured before the call rather than taken to be empty, so the test does not
    // depend on what the child holds at the start.
    const size_t before = kid->ActingNode.size();
    l.director->paths->play(kid, "child.nowhere");
    EXPECT_EQ(kid->ActingNode.size(), before);
    ASSERT_FALSE(l.w.log().entries().empty());
    EXPECT_EQ(l.w.log().entries().back().text, "StoryPath walks: no walk \"child.nowhere\"");
}

TEST(leve5candyChecker, OnlyTheAskedKindClosesTheRequestAndAnotherColourIsRefused) {
    // Each row sets what is asked and whether a request is open, then what falls in and whether it
    // is a candy, and lastly whether the request should remain open and whether the machine should
    // refuse.
    struct Case {
        CandyType asked;
        bool open;
        CandyType given;
        bool isCandy;
        bool stillOpen;
        bool refused;
    } cases[] = {
        {CandyType::White, true, CandyType::White, true, false, false},
        {CandyType::Purple, true, CandyType::Purple, true, false, false},
        {CandyType::Purple, true, CandyType::PurplePop, true, true,
         true}, // pink is Purple, not the purple pop
        {CandyType::Blue, true, CandyType::Green, true, true, true},
        {CandyType::Green, true, CandyType::Green, false, true, false}, // a body that is no candy
        {CandyType::White, false, CandyType::Blue, true, false, false}, // nobody waits: nothing to refuse
        {CandyType::blockyNone, false, CandyType::White, true, false, false},
    };
    for (const auto& c : cases) {
        TestWorld w;
        candy::test::loadSceneText(w, R"({
          "assets": [{"id": "ctl", "class": "AnimatorController", "fields": {
            "parameters": [{"name": "refuse", "type": "Trigger"}],
            "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]}}],
          "nodes": [{"name": "Machine", "components": [{"class": "Animator", "fields": {"controller": "#ctl"}}]}]
        })");
        auto* director = w.node("Director")->addComponent<Level5Director>();
        // Stops the story that the component would otherwise run, so the request set by hand below
        // is the one the checker sees.
        director->stopAllRoutines();
        Node* machine = w->find("Machine");
        auto* checker = machine->addComponent<leve5candyChecker>();
        checker->ld = director;
        checker->refuse = machine->getComponent<Animator>();
        director->expectedCandy = c.asked;
        director->paused = c.open;
        CandyBody body(w, c.given, c.isCandy);
        // Calls the handler as a contact would, with no physics step needed, so the result can be
        // read straight away.
        checker->onTriggerEnter(*body.collider);
        EXPECT_EQ(director->paused, c.stillOpen) << static_cast<int>(c.given);
        EXPECT_EQ(director->expectedCandy, c.asked);
        // The trigger can be read back as a bool because it stays set: the controller has no
        // transition to use it up, and no frame runs in between.
        EXPECT_EQ(checker->refuse->getBool("refuse"), c.refused) << static_cast<int>(c.given);
    }
    // Without its director or its refusal the machine ignores everything.
    TestWorld w;
    auto* checker = w.node("Machine")->addComponent<leve5candyChecker>();
    CandyBody body(w, CandyType::White);
    // The checker has neither a director nor an animator here, so this call passes if it simply
    // returns.
    checker->onTriggerEnter(*body.collider);
    auto* director = w.node("Director")->addComponent<Level5Director>();
    director->paused = true;
    checker->ld = director;
    // Now there is a director with an open request but still no animator for the refusal, and the
    // request must stay open.
    checker->onTriggerEnter(*body.collider);
    EXPECT_TRUE(director->paused);
}
