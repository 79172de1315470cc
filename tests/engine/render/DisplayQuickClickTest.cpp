// A quick click: the button goes down and up between two frames (both events in one poll). The
// game must see the press in one frame and the release in the next, on the user interface and
// on a 3D volume alike, as it does for a slow one.

#include "engine/camera/Camera.hpp"
#include "engine/core/Input.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsRecorder.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/UiQuery.hpp"
#include "support/UiBuild.hpp"
#include "tests/engine/render/RenderTestSupport.hpp"

#include <SDL.h>

namespace candy::test {

namespace {

void pushButton(Uint32 type, Vector2 at) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(at.x);
    e.button.y = static_cast<int>(at.y);
    SDL_PushEvent(&e);
}

// `n` quick clicks at `at`, all between the same two frames, then frames enough for each.
void quickClicks(Display& display, TestWorld& w, Vector2 at, int n) {
    for (int i = 0; i < n; ++i) {
        pushButton(SDL_MOUSEBUTTONDOWN, at);
        pushButton(SDL_MOUSEBUTTONUP, at);
    }
    for (int f = 0; f < 2 * n + 1; ++f) {
        display.pollEvents(w.world());
        w.frames();
    }
}

class QuickClick : public ::testing::Test {
  protected:
    void SetUp() override {
        CANDY_OPEN_OFFSCREEN_DISPLAY(display, 320, 200);
        display.pollEvents(w.world()); // the window's own first events
        w.frames();
    }
    Display display;
    TestWorld w;
};

} // namespace

TEST_F(QuickClick, IsAPressInOneFrameAndAReleaseInTheNext) {
    Input& in = w.world().input();
    pushButton(SDL_MOUSEBUTTONDOWN, {40, 50});
    pushButton(SDL_MOUSEBUTTONUP, {40, 50});
    display.pollEvents(w.world());
    w.frames();
    EXPECT_TRUE(in.pointerPressedThisFrame());
    EXPECT_TRUE(in.pointerHeld());
    display.pollEvents(w.world());
    w.frames();
    EXPECT_TRUE(in.pointerReleasedThisFrame());
    EXPECT_FALSE(in.pointerHeld());
    EXPECT_EQ(in.pointerPosition(), (Vector2{40, 50}));

    // A slow click is as it was: the release comes in the frame after its own poll.
    pushButton(SDL_MOUSEBUTTONDOWN, {60, 70});
    display.pollEvents(w.world());
    w.frames();
    EXPECT_TRUE(in.pointerPressedThisFrame());
    pushButton(SDL_MOUSEBUTTONUP, {60, 70});
    display.pollEvents(w.world());
    w.frames();
    EXPECT_TRUE(in.pointerReleasedThisFrame());
    display.pollEvents(w.world());
    w.frames();
    EXPECT_FALSE(in.pointerReleasedThisFrame());
}

TEST_F(QuickClick, AQuickKeyTapIsHeldForOneFrame) {
    Input& in = w.world().input();
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&e);
    }
    display.pollEvents(w.world());
    w.frames();
    EXPECT_TRUE(in.keyPressedThisFrame("Escape"));
    EXPECT_TRUE(in.keyHeld("Escape"));
    display.pollEvents(w.world());
    w.frames();
    EXPECT_FALSE(in.keyHeld("Escape"));
}

TEST_F(QuickClick, ClicksAButtonEveryTime) {
    Node* canvas = makeCanvas(w, "Canvas");
    int clicks = 0;
    Node* play = makeBox(w, canvas, "Play", {0, 0, 400, 400});
    play->addComponent<Button>()->addListener([&] { ++clicks; });
    w.frames();
    Rect r;
    ASSERT_TRUE(uiScreenRect(*play, r));
    quickClicks(display, w, r.center(), 1);
    EXPECT_EQ(clicks, 1);
    quickClicks(display, w, r.center(), 2); // two quick clicks between the same two frames
    EXPECT_EQ(clicks, 3);
}

TEST_F(QuickClick, ReachesA3DVolume) {
    Node* camNode = w.node("Camera");
    camNode->setTag("MainCamera");
    camNode->setPosition({0, 0, -10});
    Camera* cam = camNode->addComponent<Camera>();
    Node* candy = w.node("Candy");
    candy->addComponent<BoxCollider>();
    candy->addComponent<PhysicsRecorder>();
    w.frames();
    const Vector3 s = cam->worldToScreenPoint(candy->position());
    takeLines(w);
    quickClicks(display, w, {s.x, s.y}, 1);
    EXPECT_EQ(takeLines(w), (std::vector<std::string>{"Candy: down", "Candy: up"}));
}

} // namespace candy::test
