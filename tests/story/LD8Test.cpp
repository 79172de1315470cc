/*
 * Plays the donut shop's service step by step against a scene built as JSON text, and checks what
 * the director LD8 shows and accepts at each stop. The Shop fixture loads the scene and runs its
 * first frame. Its waitFor then steps the world until the director is paused at a given step,
 * press hands in that step, and serveOne chains the five steps of a service. Tests read the
 * director's fields, the message, the views, the pictures and the log between these calls. The
 * tests of refused scenes need no Shop: they damage the scene text and compare the loading error.
 */
#include "story/LD8.hpp"
#include "TimelineScenes.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/camera/VirtualCamera.hpp"
#include "engine/ui/Text.hpp"
#include "flow/CameraManager.hpp"
#include "story/NPCActionsManger.hpp"
#include "story/ProcessNode.hpp"
#include "support/SceneFixture.hpp"

#include <array>
#include <fmt/format.h>
#include <functional>
#include <gtest/gtest.h>

using namespace candy;
using candy::test::storyPathAsset;
using candy::test::TestWorld;

namespace {

// A donut shop without walls: the director, its characters, machines, views and pictures.
// `extra`: more nodes, each followed by a comma.
std::string shopScene(int customers, bool isDonut, const std::string& extra = "") {
    // The node lists end an entry with a comma, because more nodes follow them in the template; an
    // empty list then leaves the JSON valid. The reference lists fill a pair of brackets alone, so
    // their commas stand between entries.
    std::string people, refs;
    for (int k = 0; k < customers; ++k) {
        people += fmt::format(R"({{"id": "c{0}", "name": "Customer{0}", "components": [
            {{"class": "Animator", "fields": {{"controller": "#walker"}}}}, {{"class": "NPCActionsManger"}}]}},)",
                              k);
        refs += fmt::format(R"({}"#c{}/NPCActionsManger")", k ? ", " : "", k);
    }
    std::string views, viewRefs, pictures, pictureRefs;
    for (int v = 0; v < 5; ++v) {
        // View 0 starts with the higher priority, 50 against 10, as the view before any service
        // step.
        views += fmt::format(R"({{"id": "v{0}", "name": "View{0}", "components": [
            {{"class": "VirtualCamera", "fields": {{"priority": {1}}}}}]}},)",
                             v, v == 0 ? 50 : 10);
        viewRefs += fmt::format(R"({}"#v{}/VirtualCamera")", v ? ", " : "", v);
        pictures += fmt::format(R"({{"id": "i{0}", "name": "Picture{0}", "active": false}},)", v);
        pictureRefs += fmt::format(R"({}"#i{}")", v ? ", " : "", v);
    }
    // The machines have one state and no transition, so nothing uses up a trigger: once work or
    // work2 is set it stays set, and tests can read it with getBool seconds later. The order of
    // the nodes matters as well, since a loading error names a node by its index. With one
    // customer and no extra nodes the director is nodes[17]: customer 0, keeper 1, oven 2, blender
    // 3, message 4, complete 5, views 6 to 10, pictures 11 to 15, cameras 16.
    return fmt::format(R"({{
  "assets": [
    {{"id": "walker", "class": "AnimatorController", "fields": {{
      "parameters": [{{"name": "Speed_f", "type": "Float"}}, {{"name": "isSitting", "type": "Bool"}}],
      "layers": [{{"name": "Base", "states": [{{"name": "Idle"}}]}}]}}}},
    {{"id": "machine", "class": "AnimatorController", "fields": {{
      "parameters": [{{"name": "work", "type": "Trigger"}}, {{"name": "work2", "type": "Trigger"}}],
      "layers": [{{"name": "Base", "states": [{{"name": "Idle"}}]}}]}}}},
    {walks}],
  "nodes": [
    {people}
    {{"id": "keeper", "name": "ShopKeeper", "components": [
      {{"class": "Animator", "fields": {{"controller": "#walker"}}}}, {{"class": "NPCActionsManger"}},
      {{"class": "FKMYIK", "fields": {{"ObjectInLeftHand": "#handL", "finalPosL": [0, 1, 0],
        "pickables": ["#tray", "#dough", "#donut"]}}}}],
      "children": [{{"id": "handL", "name": "HandL"}},
                   {{"id": "tray", "name": "Tray", "active": false}},
                   {{"id": "dough", "name": "Dough", "active": false}},
                   {{"id": "donut", "name": "Donut", "active": false}}]}},
    {{"id": "oven", "name": "Oven", "components": [{{"class": "Animator", "fields": {{"controller": "#machine"}}}}]}},
    {{"id": "blender", "name": "Blender", "components": [{{"class": "Animator", "fields": {{"controller": "#machine"}}}}]}},
    {{"id": "message", "name": "Message", "components": [{{"class": "Text"}}]}},
    {{"id": "complete", "name": "LevelComplete", "active": false}},
    {views}
    {pictures}
    {extra}
    {{"id": "cams", "name": "Cameras", "components": [{{"class": "CameraManager", "fields": {{"Cameras": [{viewRefs}]}}}}]}},
    {{"id": "director", "name": "Director", "components": [{{"class": "LD8", "fields": {{
      "notificationText": "#message/Text", "Customers": [{refs}], "shopKeeper": "#keeper/NPCActionsManger",
      "IKhands": "#keeper/FKMYIK", "Oven": "#oven/Animator", "Blender": "#blender/Animator",
      "camManager": "#cams/CameraManager", "levelComplete": "#complete", "isDonut": {donut},
      "instructions": [{pictureRefs}], "paths": "#walks"}}}}]}},
    {{"id": "register", "name": "CashRegister", "components": [
      {{"class": "ProcessNode", "fields": {{"thisFunc": "TakeOder", "ld": "#director/LD8"}}}}]}}
  ]
}})",
                       fmt::arg("people", people), fmt::arg("refs", refs), fmt::arg("views", views),
                       fmt::arg("viewRefs", viewRefs), fmt::arg("pictures", pictures),
                       fmt::arg("pictureRefs", pictureRefs), fmt::arg("donut", isDonut ? "true" : "false"),
                       fmt::arg("extra", extra), fmt::arg("walks", storyPathAsset("level_08_paths.json")));
}

// A loaded shop with shortcuts to what the tests ask about. The world owns the nodes and
// components, so the director pointer and those from customer() are valid no longer than the Shop
// itself.
struct Shop {
    TestWorld w;
    LD8* d = nullptr;

    // The frame at the end lets the scene start, so that a test can read the first message, the
    // product name and the first view right after construction.
    explicit Shop(int customers = 1, bool isDonut = true, const std::string& extra = "") {
        candy::test::loadSceneText(w, shopScene(customers, isDonut, extra));
        d = w->find("Director")->getComponent<LD8>();
        w.frames(1);
    }
    std::string message() { return w->find("Message")->getComponent<Text>()->text; }
    // Looks at the node's own flag, not at its parents. The lookup by name also finds inactive
    // nodes, which the pictures and the held objects are at first.
    bool shown(const char* name) { return w->find(name)->activeSelf(); }
    // The index kept by the camera manager, not a question to the cameras which of them is live.
    int view() { return d->camManager->currentlyActive; }
    NPCActionsManger* customer(int k) {
        return w->find(fmt::format("Customer{}", k))->getComponent<NPCActionsManger>();
    }
    // Steps until the service waits at `step`; false if it does not within `seconds`.
    bool waitFor(DonutProcess step, double seconds = 60) {
        // Looks before it steps, so a service that already waits costs no frame. The default of 60
        // seconds gives 3600 looks; the state after the last frame is not looked at, so a tight
        // limit needs a little slack.
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            // From the start the director is paused and expects the order, although no customer
            // has arrived. For that step the ordering flag must be set too, or press would come
            // too early and be ignored.
            if (d->paused && d->expected == step && (step != DonutProcess::TakeOder || d->ordering))
                return true;
            w.frames(1);
        }
        return false;
    }
    // A failed ASSERT leaves this helper but not the test that called it: the test is marked as
    // failed and goes on with its next line. The macro also demands that the function returns
    // void.
    void press(DonutProcess step) {
        ASSERT_TRUE(waitFor(step)) << "the service never waited for step " << static_cast<int>(step);
        d->CheckInput(step);
        // CheckInput clears the pause during the call itself, so no frame is needed before this
        // check. What the step sets in motion begins with the next frame.
        ASSERT_FALSE(d->paused) << "step " << static_cast<int>(step) << " was not taken";
    }
    // Returns as soon as the last press is taken. The donut changes hands about five seconds
    // later, so the service is still running at that point.
    void serveOne() {
        for (auto step : {DonutProcess::TakeOder, DonutProcess::PickDough, DonutProcess::Blender,
                          DonutProcess::Oven, DonutProcess::Serving})
            press(step);
    }
};

} // namespace

TEST(LD8, StartsWaitingForTheFirstCustomerAndTakesNoOrderBeforeItArrives) {
    Shop s;
    EXPECT_EQ(s.d->pName, "Donut");
    EXPECT_EQ(s.d->startingCustomers, 1);
    // Counts services from 1 and is already 1 before the first order; it reaches 2 and 3 with the
    // second and third service.
    EXPECT_EQ(s.d->index, 1);
    EXPECT_EQ(s.message(), "Wait for Customers to come in Shop.");
    EXPECT_EQ(s.view(), 0);
    EXPECT_EQ(s.d->expected, DonutProcess::TakeOder);
    // Pressing the register during the arrival does nothing, however often.
    s.w.seconds(5);
    // Goes through the station's component, as a click would. The log line proves that the press
    // arrived, so the pause that remains is a refusal and not a lost click.
    s.w->find("CashRegister")->getComponent<ProcessNode>()->onMouseDown();
    EXPECT_TRUE(s.w.log().contains("Pressed a Operation Product"));
    EXPECT_TRUE(s.d->paused);
    // Brings the time to 20 seconds and one frame, about a second before the customer stands at
    // the register.
    s.w.seconds(15);
    s.d->CheckInput(DonutProcess::TakeOder);
    EXPECT_TRUE(s.d->paused);
    EXPECT_FALSE(s.shown("Picture0"));
    // 21 s after the start the customer waits at the register; now the same press starts the service.
    s.w.seconds(1.1);
    EXPECT_TRUE(s.d->ordering);
    EXPECT_EQ(s.message(), "Take Order from customer by selecting at cash register.");
    EXPECT_TRUE(s.shown("Picture0"));
    s.d->CheckInput(DonutProcess::TakeOder);
    EXPECT_FALSE(s.d->paused);
    // The press has only ended the pause; the service takes up its work, and with it the change to
    // view 1, in the next frame.
    s.w.frames(1);
    EXPECT_EQ(s.view(), 1);
    // Five seconds later the shelf step: the customer is released to a seat.
    ASSERT_TRUE(s.waitFor(DonutProcess::PickDough, 5.1));
    EXPECT_EQ(s.view(), 4);
    EXPECT_FALSE(s.d->ordering);
    EXPECT_EQ(s.message(), "Take the Donut Dough from shelf.");
    EXPECT_TRUE(s.shown("Picture1"));
    s.w.frames(1);
    EXPECT_FALSE(s.shown("Picture0"));
    EXPECT_TRUE(s.d->serving);
}

TEST(LD8, WrongStationsAndRepeatedPressesSkipNoStep) {
    Shop s;
    s.press(DonutProcess::TakeOder);
    ASSERT_TRUE(s.waitFor(DonutProcess::PickDough));
    // Tries the four other stations while the shelf is expected. Had one been accepted, the pause
    // would be over at once.
    for (auto wrong :
         {DonutProcess::TakeOder, DonutProcess::Blender, DonutProcess::Oven, DonutProcess::Serving})
        s.d->CheckInput(wrong);
    EXPECT_TRUE(s.d->paused);
    s.d->CheckInput(DonutProcess::PickDough);
    // The second press comes in the same frame, when the pause is already over. It must not be
    // kept for the next stop.
    s.d->CheckInput(DonutProcess::PickDough);
    EXPECT_FALSE(s.d->paused);
    // The shelf again during the walk to the blender only repeats the step already done.
    s.w.seconds(4);
    // Half way through the eight seconds between the shelf press and the blender stop. The wait of
    // 4.1 seconds below covers the other half with a tenth to spare, so the early press may
    // neither shorten nor lengthen the walk.
    s.d->CheckInput(DonutProcess::PickDough);
    ASSERT_TRUE(s.waitFor(DonutProcess::Blender, 4.1));
    EXPECT_EQ(s.message(), "Its time to use Blender.");
    EXPECT_TRUE(s.shown("Picture2"));
    s.d->CheckInput(DonutProcess::PickDough);
    // An accepted press would lead to the oven stop after 11 seconds. At 10 seconds the service
    // would still be busy and not paused, so the pause found here shows that the shelf press was
    // ignored.
    s.w.seconds(10);
    EXPECT_TRUE(s.d->paused);
    EXPECT_EQ(s.d->expected, DonutProcess::Blender);
}

TEST(LD8, CamerasFollowTheMomentsOfAService) {
    Shop s;
    s.press(DonutProcess::TakeOder);
    s.press(DonutProcess::PickDough);
    s.press(DonutProcess::Blender);
    EXPECT_EQ(s.view(), 4);
    // The cut comes five seconds and one frame after the press, and the extra 0.05 seconds are
    // three frames, enough to be past it. The later waits add up from here: the machine starts at
    // 8 seconds, the view returns at 9 and the oven is asked for at 11.
    s.w.seconds(5.05);
    EXPECT_EQ(s.view(), 2); // the blender works
    // The view changes three seconds before the machine runs, so the trigger must still be unset.
    EXPECT_FALSE(s.w->find("Blender")->getComponent<Animator>()->getBool("work"));
    s.w.seconds(3);
    EXPECT_TRUE(s.w->find("Blender")->getComponent<Animator>()->getBool("work"));
    s.w.seconds(1);
    EXPECT_EQ(s.view(), 4);
    ASSERT_TRUE(s.waitFor(DonutProcess::Oven, 2.1));
    EXPECT_EQ(s.message(), "Its time to Bake the Donut");
    s.d->CheckInput(DonutProcess::Oven);
    s.w.seconds(5.05);
    EXPECT_EQ(s.view(), 3);
    s.w.seconds(3);
    auto* oven = s.w->find("Oven")->getComponent<Animator>();
    EXPECT_TRUE(oven->getBool("work"));
    EXPECT_FALSE(oven->getBool("work2"));
    // The baked donut appears in the raised hand with the tray.
    ASSERT_TRUE(s.waitFor(DonutProcess::Serving));
    EXPECT_EQ(s.message(), "Serve the Donut to the Customer.");
    EXPECT_TRUE(s.shown("Tray"));
    EXPECT_TRUE(s.shown("Donut"));
    EXPECT_FALSE(s.shown("Dough"));
    // The oven's view stays through the serving stop; nothing has switched it back yet.
    EXPECT_EQ(s.view(), 3);
}

TEST(LD8, OneCustomerCompletesTheLevelAfterOneService) {
    Shop s(1);
    s.serveOne();
    // The press alone does not end the serving; that happens when the donut is handed over, five
    // seconds later.
    EXPECT_TRUE(s.d->serving);
    s.w.seconds(5.05);
    EXPECT_FALSE(s.d->serving);
    EXPECT_TRUE(s.customer(0)->isActing); // the sit has ended and the customer walks away
    EXPECT_NE(s.customer(0)->lastACtiveAnim, "");
    // Completion comes five seconds after the handover, so at this point the level must still be
    // open.
    EXPECT_FALSE(s.shown("LevelComplete"));
    s.w.seconds(5.05);
    EXPECT_TRUE(s.shown("LevelComplete"));
    EXPECT_TRUE(s.w.log().contains("Here 2 Comp"));
    // With no further customer no new service begins, so the count stays where it was.
    EXPECT_EQ(s.d->index, 1);
}

TEST(LD8, ThreeCustomersAreServedInTurnAndEachArrivesWhenTheOrderBeforeIsTaken) {
    Shop s(3);
    s.press(DonutProcess::TakeOder);
    // Counts from 0, unlike index, and names the customer who is coming in or ordering. It moves
    // to 1 when the first customer is released to a seat, while index stays 1 until the second
    // service starts.
    EXPECT_EQ(s.d->_currentCustomer, 0);
    ASSERT_TRUE(s.waitFor(DonutProcess::PickDough));
    s.w.frames(1);
    // The first order taken, the second customer starts to walk in.
    EXPECT_EQ(s.d->_currentCustomer, 1);
    EXPECT_TRUE(s.customer(1)->isActing);
    EXPECT_FALSE(s.customer(2)->isActing);
    for (auto step :
         {DonutProcess::PickDough, DonutProcess::Blender, DonutProcess::Oven, DonutProcess::Serving})
        s.press(step);
    // The second service waits at the register for the second customer; no pictures any more.
    ASSERT_TRUE(s.waitFor(DonutProcess::TakeOder));
    EXPECT_EQ(s.d->index, 2);
    for (const char* p : {"Picture0", "Picture1", "Picture2", "Picture3", "Picture4"})
        EXPECT_FALSE(s.shown(p)) << p;
    s.press(DonutProcess::TakeOder);
    ASSERT_TRUE(s.waitFor(DonutProcess::PickDough));
    EXPECT_FALSE(s.shown("Picture1"));
    s.w.frames(1);
    EXPECT_EQ(s.d->_currentCustomer, 2);
    for (auto step :
         {DonutProcess::PickDough, DonutProcess::Blender, DonutProcess::Oven, DonutProcess::Serving})
        s.press(step);
    s.serveOne();
    EXPECT_EQ(s.d->index, 3);
    // The last of three customers has number 2; taking the third order must not move the count
    // past the end of the list.
    EXPECT_EQ(s.d->_currentCustomer, 2);
    // Five seconds to the handover and five more to the completion, with a tenth of slack.
    s.w.seconds(10.1);
    EXPECT_TRUE(s.shown("LevelComplete"));
    // Entries are counted because a simple search of the log could not tell one completion from
    // several.
    size_t completes = 0;
    for (auto& e : s.w.log().entries())
        completes += e.text == "Here 2 Comp";
    EXPECT_EQ(completes, 1u);
}

TEST(LD8, TheCakeVariantNamesCakesAndBakesWithWork2) {
    Shop s(1, false);
    EXPECT_EQ(s.d->pName, "Cake");
    s.press(DonutProcess::TakeOder);
    ASSERT_TRUE(s.waitFor(DonutProcess::PickDough));
    EXPECT_EQ(s.message(), "Take the Cake Dough from shelf.");
    s.press(DonutProcess::PickDough);
    s.press(DonutProcess::Blender);
    ASSERT_TRUE(s.waitFor(DonutProcess::Oven));
    EXPECT_EQ(s.message(), "Its time to Bake the Cake");
    s.press(DonutProcess::Oven);
    ASSERT_TRUE(s.waitFor(DonutProcess::Serving));
    EXPECT_EQ(s.message(), "Serve the Cake to the Customer.");
    // The work2 trigger was set seconds ago and is still readable, as no transition of this
    // scene's machine consumes it. That work is unset shows that the variant picks one trigger and
    // does not fire both.
    auto* oven = s.w->find("Oven")->getComponent<Animator>();
    EXPECT_TRUE(oven->getBool("work2"));
    EXPECT_FALSE(oven->getBool("work"));
}

TEST(LD8, ShopsWithoutCustomersOrWithTooFewPicturesAreRefused) {
    TestWorld w;
    std::string none = shopScene(1, true);
    // The scene is damaged by replacing text. If the searched text were gone, find would return
    // npos and replace would throw, so a changed template fails the test instead of leaving it
    // with an intact scene.
    none.replace(none.find(R"("Customers": ["#c0/NPCActionsManger"])"),
                 std::string(R"("Customers": ["#c0/NPCActionsManger"])").size(), R"("Customers": [])");
    EXPECT_NE(candy::test::sceneError(w, none).find("Customers: expected at least one customer"),
              std::string::npos);
    std::string four = shopScene(1, true);
    // Seven characters, the comma and space included, so that the list closes properly with four
    // references. The node Picture4 stays in the scene; just the reference to it is gone.
    four.replace(four.find(R"(, "#i4")"), 7, "");
    EXPECT_NE(candy::test::sceneError(w, four).find("instructions: expected 5 pictures"), std::string::npos);
}

TEST(LD8, AShopWhoseWalksLackOneIsRefusedNamingIt) {
    TestWorld w;
    std::string scene = shopScene(1, true);
    const std::string walk = R"("name":"keeper.toOven")";
    // The search text has no space after the colon and so depends on how the walks are written
    // out. This check stops the test before replace could be given an invalid position.
    ASSERT_NE(scene.find(walk), std::string::npos);
    scene.replace(scene.find(walk), walk.size(), R"("name":"keeper.toOvn")");
    // Compared in full, so the place named in front counts too: the index 17 changes if a node is
    // added ahead of the director in the scene template.
    EXPECT_EQ(candy::test::sceneError(w, scene),
              "test.json: nodes[17].components[0]: LD8: paths: expected the walks \"customer.in\", "
              "\"customer.toSeat\", \"customer.leave\", \"keeper.fromRegister\", \"keeper.toShelf\", "
              "\"keeper.toBlender\", \"keeper.toOven\" and \"keeper.toCounter\" in walks, missing "
              "\"keeper.toOven\"");
}

TEST(LD8, WithItsGuideEveryServiceShowsTheArrowOfTheStationToPress) {
    // The guide's node ends with a comma, as the extra nodes stand in the middle of the list. It
    // refers to the director, which is declared further down.
    Shop s(
        3, true,
        R"({"name": "Guide", "components": [{"class": "StationGuide", "fields": {"ld": "#director/LD8"}}]},)");
    // The order matters twice: it is the order of a service, and the position of a step is also
    // the number of its picture.
    const std::array<DonutProcess, 5> steps = {DonutProcess::TakeOder, DonutProcess::PickDough,
                                               DonutProcess::Blender, DonutProcess::Oven,
                                               DonutProcess::Serving};
    // Writes the five pictures as digits, so one comparison checks the arrow that should show and
    // the four that should not: at the blender, step 2, the text is "00100".
    auto arrowsUp = [&s] {
        std::string up;
        for (int i = 0; i < 5; ++i)
            up += s.shown(fmt::format("Picture{}", i).c_str()) ? '1' : '0';
        return up;
    };
    for (int service = 1; service <= 3; ++service) {
        SCOPED_TRACE(fmt::format("service {}", service));
        for (size_t i = 0; i < steps.size(); ++i) {
            ASSERT_TRUE(s.waitFor(steps[i]));
            // One frame after the stop is reached, so that the guide has had its turn before the
            // arrows are read.
            s.w.frames(1);
            if (i == 0) { // the panel never names a step that is over
                EXPECT_EQ(s.message(), "Take Order from customer by selecting at cash register.");
            }
            std::string only(5, '0');
            only[i] = '1';
            EXPECT_EQ(arrowsUp(), only);
            s.press(steps[i]);
            s.w.frames(1);
            if (i > 0) { // the register's arrow stays until the customer sits
                EXPECT_EQ(arrowsUp(), "00000");
            }
        }
    }
    // While the shop waits for a customer to come in, no arrow shows.
    EXPECT_EQ(arrowsUp(), "00000");
}
