/*
 * Checks how CameraManager hands the live view from one virtual camera to another through
 * priorities, and how a few small scene behaviours act over time. Scenes come from JSON text or
 * are built node by node, then frames are stepped and the result is read from components, the
 * camera rig or the log. Sixty frames make one second of game time, and a timeScale of 0 stops
 * that time while frames go on.
 */
#include "flow/CameraManager.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/camera/CameraRig.hpp"
#include "engine/camera/VirtualCamera.hpp"
#include "flow/LookAtCamera.hpp"
#include "flow/OnLevelStart.hpp"
#include "flow/Rotate.hpp"
#include "support/SceneFixture.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;

namespace {

// V0 has the highest priority, while currentlyActive names view 3; the test expects the manager to
// start on view 0 regardless.
const char* kViews = R"({"nodes": [
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"class": "Camera"}]},
  {"id": "v0", "name": "V0", "components": [{"class": "VirtualCamera", "fields": {"priority": 50}}]},
  {"id": "v1", "name": "V1", "components": [{"class": "VirtualCamera", "fields": {"priority": 10}}]},
  {"id": "v2", "name": "V2", "components": [{"class": "VirtualCamera", "fields": {"priority": 10}}]},
  {"id": "v3", "name": "V3", "components": [{"class": "VirtualCamera", "fields": {"priority": 10}}]},
  {"id": "v4", "name": "V4", "components": [{"class": "VirtualCamera", "fields": {"priority": 10}}]},
  {"name": "Cams", "components": [{"class": "CameraManager", "fields": {
    "Cameras": ["#v0/VirtualCamera", "#v1/VirtualCamera", "#v2/VirtualCamera", "#v3/VirtualCamera",
                "#v4/VirtualCamera"], "currentlyActive": 3}}]}
]})";

} // namespace

TEST(CameraManager, SwitchingDemotesTheOldViewByItsIndexAndKeepsARepeatLive) {
    TestWorld w;
    candy::test::loadSceneText(w, kViews);
    w.frames(1);
    auto* m = w->find("Cams")->getComponent<CameraManager>();
    auto prio = [&](int i) { return m->Cameras[i]->priority; };
    EXPECT_EQ(m->currentlyActive, 0);
    EXPECT_EQ(w->service<CameraRig>().live(), m->Cameras[0].get());
    m->SwitchToCamera(1);
    // A view that is left drops to ten times its index plus 2: view 0 gets 2 here and view 1 gets
    // 12 below. The chosen view gets 100.
    EXPECT_EQ(prio(0), 2);
    EXPECT_EQ(prio(1), 100);
    m->SwitchToCamera(4);
    EXPECT_EQ(prio(1), 12);
    EXPECT_EQ(prio(4), 100);
    // Switching to the view already active must leave it at 100. This depends on demoting before
    // promoting; the other way round it would end with the demoted value and lose the picture.
    m->SwitchToCamera(4);
    EXPECT_EQ(prio(4), 100);
    w.frames(1);
    // The rig is asked only after a frame has run, whereas priorities are read right after the
    // switch.
    EXPECT_EQ(w->service<CameraRig>().live(), m->Cameras[4].get());
    // A camera the level does not have is reported and changes nothing.
    m->SwitchToCamera(7);
    EXPECT_EQ(m->currentlyActive, 4);
    EXPECT_EQ(prio(4), 100);
    bool reported = false;
    for (auto& e : w.log().entries())
        reported |= e.level == LogLevel::Error && e.text.find("no camera 7") != std::string::npos;
    EXPECT_TRUE(reported);
}

TEST(CameraManager, MoreThanTenViewsAreRefusedAtLoad) {
    TestWorld w;
    std::string list;
    // Eleven references to the same view: the limit counts list entries, not distinct cameras.
    for (int i = 0; i < 11; ++i)
        list += std::string(i ? ", " : "") + "\"#v0/VirtualCamera\"";
    std::string scene = std::string(R"({"nodes": [{"id": "v0", "components": [{"class": "VirtualCamera"}]},
      {"components": [{"class": "CameraManager", "fields": {"Cameras": [)") +
                        list + "]}}]}]}";
    EXPECT_NE(candy::test::sceneError(w, scene).find("Cameras: expected at most 10 views, got 11"),
              std::string::npos);
}

TEST(SmallSceneBehaviours, RotateSpinsOnGameTimeAndLookAtCameraFacesTheCamera) {
    TestWorld w;
    Node* cam = w.node("Main Camera");
    cam->setTag("MainCamera");
    cam->setPosition({0, 0, 10});
    cam->addComponent<Camera>();
    Node* spinner = w.node("Spinner");
    spinner->setLocalEulerAngles({0, 30, 0});
    auto* rot = spinner->addComponent<Rotate>();
    Node* sign = w.node("Sign");
    sign->setPosition({10, 0, 10});
    sign->addComponent<LookAtCamera>();
    w.frames(1);
    // The turn starts from the node's own 30 degrees and adds 100 a second, so one frame gives
    // about 31.67 and sixty give 130.
    EXPECT_NEAR(rot->angle.y, 30 + 100.0f / 60, 1e-3f);
    w.frames(59);
    EXPECT_NEAR(signedAngle(spinner->eulerAngles().y), 130, 1e-2f);
    w->clock().timeScale = 0;
    w.frames(60);
    EXPECT_NEAR(signedAngle(spinner->eulerAngles().y), 130, 1e-2f);
    // The sign, east of the camera, looks west at it.
    Vector3 f = sign->forward();
    EXPECT_NEAR(f.x, -1, 1e-4f);
    EXPECT_NEAR(f.z, 0, 1e-4f);
}

TEST(SmallSceneBehaviours, OnLevelStartShowsThenHidesAfterItsDelayOfGameTime) {
    TestWorld w;
    candy::test::loadSceneText(w, R"({"nodes": [
      {"id": "a", "name": "A", "active": false}, {"id": "b", "name": "B", "active": false},
      {"id": "c", "name": "C"},
      {"name": "Start", "components": [{"class": "OnLevelStart", "fields": {"delay": 2,
        "ShowAtStart": ["#a", "#b"], "HideAtStart": ["#b", "#c"], "percentage_size": 3, "Missions": ["x"]}}]}]})");
    w.frames(60);
    w->clock().timeScale = 0;
    w.frames(120); // a pause delays the switch by its length
    w->clock().timeScale = 1;
    // Game time now stands at 60 + 59 = 119 frames, just short of the 2 second delay; the 120
    // paused frames do not count. Two more frames carry it past.
    w.frames(59);
    EXPECT_FALSE(w->find("A")->activeSelf());
    EXPECT_TRUE(w->find("C")->activeSelf());
    w.frames(2);
    EXPECT_TRUE(w->find("A")->activeSelf());
    EXPECT_FALSE(w->find("B")->activeSelf()); // listed in both: ends hidden
    EXPECT_FALSE(w->find("C")->activeSelf());
}

// Makes no expectation of its own: the check is that these classes and their fields load and
// survive two frames.
TEST(SmallSceneBehaviours, DataOnlyComponentsLoad) {
    TestWorld w;
    candy::test::loadSceneText(w, R"({"nodes": [{"id": "a", "name": "A", "components": [
      {"class": "MissionAI", "fields": {"mission": [{"Startingstatments": 2, "delay": [1.5, 3]}]}},
      {"class": "OtherReference", "fields": {"other": "#a"}}, {"class": "NewBehaviourScript"}]}]})");
    w.frames(2);
}
