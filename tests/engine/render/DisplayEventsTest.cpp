// The window's events as SDL delivers them (pushed into SDL's own queue), through
// Display::pollEvents into the world's input: the pointer, keys on the named axes, focus loss
// and closing the window.

#include "engine/core/Input.hpp"
#include "engine/input/KeyboardAxes.hpp"
#include "tests/engine/render/RenderTestSupport.hpp"

#include <SDL.h>

namespace candy::test {

namespace {

void pushMouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

void pushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

void pushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
}

class DisplayEvents : public ::testing::Test {
  protected:
    void SetUp() override {
        CANDY_OPEN_OFFSCREEN_DISPLAY(display, 320, 200);
        // Events already queued by the window itself (shown, focus, size) are not the test's.
        display.pollEvents(w.world());
    }
    Display display;
    TestWorld w;
};

} // namespace

TEST_F(DisplayEvents, MouseMovesPressesAndReleasesThePointer) {
    Input& in = w.world().input();

    pushMouse(SDL_MOUSEMOTION, 40, 50);
    pushMouse(SDL_MOUSEBUTTONDOWN, 40, 50);
    ASSERT_TRUE(display.pollEvents(w.world()));
    w.frames();
    EXPECT_TRUE(in.pointerHeld());
    EXPECT_TRUE(in.pointerPressedThisFrame());
    EXPECT_EQ(in.pointerPosition(), (Vector2{40, 50}));
    EXPECT_EQ(in.screenSize(), (Vector2{320, 200}));

    // A drag, then the release where it ended; other buttons are not the pointer.
    pushMouse(SDL_MOUSEMOTION, 90, 60);
    pushMouse(SDL_MOUSEBUTTONUP, 90, 60, SDL_BUTTON_RIGHT);
    display.pollEvents(w.world());
    w.frames();
    EXPECT_TRUE(in.pointerHeld());
    EXPECT_EQ(in.pointerPosition(), (Vector2{90, 60}));
    pushMouse(SDL_MOUSEBUTTONUP, 90, 60);
    display.pollEvents(w.world());
    w.frames();
    EXPECT_FALSE(in.pointerHeld());
    EXPECT_TRUE(in.pointerReleasedThisFrame());
}

TEST_F(DisplayEvents, KeysDriveTheAxesAndFocusLossLetsGoOfEverything) {
    Input& in = w.world().input();
    w->service<KeyboardAxes>(); // as the game makes them

    pushKey(SDL_KEYDOWN, SDLK_RIGHT);
    pushKey(SDL_KEYDOWN, SDLK_w);
    pushMouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    display.pollEvents(w.world());
    w.frames();
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(in.axis("Vertical"), 1.0f);
    EXPECT_TRUE(in.keyHeld("Right"));

    pushKey(SDL_KEYUP, SDLK_RIGHT);
    display.pollEvents(w.world());
    w.frames();
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(in.axis("Vertical"), 1.0f);

    // The window loses focus with W and the button held: their releases would never arrive.
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    display.pollEvents(w.world());
    w.frames();
    EXPECT_FLOAT_EQ(in.axis("Vertical"), 0.0f);
    EXPECT_FALSE(in.keyHeld("W"));
    EXPECT_FALSE(in.pointerHeld());

    pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    display.pollEvents(w.world());
    w.frames();
    EXPECT_TRUE(in.keyPressedThisFrame("Escape"));
}

TEST_F(DisplayEvents, ClosingTheWindowEndsThePolling) {
    EXPECT_TRUE(display.pollEvents(w.world()));
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_FALSE(display.pollEvents(w.world()));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(display.pollEvents(w.world()));
}

} // namespace candy::test
