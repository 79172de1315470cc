// The game in a browser page: the same world, scenes and play scripts as the desktop, with the
// page driving the frames. Each animation frame of the browser runs as many whole 1/60 s game
// steps as the real time since the last one holds (at most a few, so a slow machine slows the
// game down rather than stalling it), and draws only the last of them.
#ifdef __EMSCRIPTEN__

#include "app/Game.hpp"

#include "app/Registration.hpp"
#include "app/Selector.hpp"
#include "engine/ads/AdOverlay.hpp"
#include "engine/ads/ParentalGate.hpp"
#include "engine/core/Input.hpp"
#include "engine/gl/Display.hpp"
#include "engine/platform/AppServices.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/ui/UiQuery.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace candy {

namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr int kMostStepsPerFrame = 4;

// The size of the page in CSS pixels: the game fills the window (the page's style keeps the
// canvas there); SDL scales the drawing to the device's pixel ratio and follows resizes.
void pageSize(int& width, int& height) {
    double w = 0, h = 0;
    emscripten_get_element_css_size("#canvas", &w, &h);
    width = std::max(320, static_cast<int>(w));
    height = std::max(240, static_cast<int>(h));
}

Game* pageGame = nullptr; // the page's one game, for its hooks below

// The screen's size in the game's pixels, and the rectangle (in them) whose tap opens `url` now;
// no rectangle when `url` is empty.
EM_JS(void, tellPageOfLinks, (float sw, float sh, float x, float y, float w, float h, const char* url), {
    Module.candyScreen = {width : sw, height : sh};
    var address = UTF8ToString(url);
    Module.candyLinks = address ? [ {x : x, y : y, width : w, height : h, url : address} ] : [];
});

} // namespace

// Hooks for the page's script (Module.ccall): a value of the store, -1 when it has none.
extern "C" EMSCRIPTEN_KEEPALIVE int candy_stored_value(const char* key) {
    return pageGame && key ? pageGame->storedValue(key, -1) : -1;
}

// What a play script's selector reads now (as JSON text), "" when it reaches nothing: the
// browser test reads the level as a child sees it (which candy is asked for) to play by touch.
extern "C" EMSCRIPTEN_KEEPALIVE const char* candy_read(const char* selector) {
    static std::string text;
    text = pageGame && selector ? pageGame->readForPage(selector, false) : std::string();
    return text.c_str();
}

// Where a finger goes to touch the node a selector names: "[x, y]" in the game's screen pixels
// (Module.candyScreen gives their size), "" when it is not on screen.
extern "C" EMSCRIPTEN_KEEPALIVE const char* candy_screen_point(const char* selector) {
    static std::string text;
    text = pageGame && selector ? pageGame->readForPage(selector, true) : std::string();
    return text.c_str();
}

std::string Game::readForPage(const std::string& selector, bool screenPoint) {
    std::string error;
    const auto s = Selector(world_.get()).resolve(selector, error);
    if (!s) return {};
    if (!screenPoint)
        return s->isValue() || s->object ? s->read().dump(-1, ' ', false, Json::error_handler_t::replace)
                                         : "";
    Vector2 at;
    if (!s->node || !s->node->activeInHierarchy() || !screenPointOf(*s->node, at)) return {};
    return Json::array({at.x, at.y}).dump();
}

int Game::storedValue(const std::string& key, int fallback) {
    auto& store = world_->service<Platform>().store();
    return store.hasKey(key) ? store.getInt(key, fallback) : fallback;
}

struct Game::Browser {
    Display display;
    double last = 0;        // seconds, the page's clock at the last frame
    double accumulated = 0; // real time not yet stepped
    int shownScene = -2;    // the build index the page was last told of
    // The link the page opens on a tap this frame, as last told to the page.
    Rect linkRect;
    std::string linkURL;
    Vector2 screen;
};

int Game::runInBrowser(const Options& pageOptions) {
    // The diagnostic log stays in memory: the data folder is kept in IndexedDB, where a log that
    // grows with every visit has no place (the page's console shows it).
    Options options = pageOptions;
    if (options.logFile.empty()) options.logFile = "/tmp/candyshop.log";
    std::string error;
    browser_ = new Browser();
    pageGame = this;
    if (!findFolders(options, error)) {
        std::fprintf(stderr, "candyshop: %s\n", error.c_str());
        return kBadInput;
    }
    DisplayOptions dopts;
    pageSize(dopts.width, dopts.height);
    dopts.assetRoot = assetsDir_;
    registerAllClasses();
    if (!browser_->display.open(dopts, error)) {
        std::fprintf(stderr, "candyshop: no WebGL 2 (%s)\n", error.c_str());
        EM_ASM(
            {
                if (Module.candyNoDisplay) Module.candyNoDisplay(UTF8ToString($0));
            },
            error.c_str());
        return kBadInput;
    }
    addAdOverlay(browser_->display, dopts.assetRoot);
    world_->log().addSink(std::make_shared<StdoutLogSink>());
    world_->setHeadless(false);
    if (!setUp(options, error)) {
        std::fprintf(stderr, "candyshop: %s\n", error.c_str());
        return kBadInput;
    }
    if (!options.script.empty()) {
        // A play script runs at once, frame by frame as headless, then the page goes on from
        // where it left the game; the page's test hook reads how it ended.
        Options scriptOnly = options;
        scriptOnly.seconds = 0.0;
        EM_ASM({ Module.candyQuiet = true; }); // its lines are not read out all at once after it
        const int code = runHeadless(scriptOnly);
        EM_ASM({ Module.candyQuiet = false; });
        std::printf("play script %s: %s (exit code %d)\n", options.script.c_str(),
                    code == kOk ? "passed" : "failed", code);
        EM_ASM({ Module.candyScriptResult = $0; }, code);
    }
    browser_->last = emscripten_get_now() / 1000.0;
    emscripten_set_main_loop_arg([](void* game) { static_cast<Game*>(game)->browserFrame(); }, this, 0, 0);
    return kOk;
}

void Game::browserFrame() {
    Browser& b = *browser_;
    const double now = emscripten_get_now() / 1000.0;
    double real = now - b.last;
    b.last = now;
    // A 60 Hz screen's frames come a little early or late; each is one step.
    if (real > kStep * 0.75 && real < kStep * 1.25) real = kStep;
    b.accumulated = std::min(b.accumulated + real, kStep * kMostStepsPerFrame);
    int steps = static_cast<int>(b.accumulated / kStep + 1e-6);
    if (steps == 0) return;
    b.accumulated = std::max(0.0, b.accumulated - steps * kStep);
    for (int i = 0; i < steps; ++i) {
        b.display.pollEvents(*world_);
        if (i == steps - 1)
            world_->setRenderCallback([this] { browser_->display.render(*world_); });
        else
            world_->setRenderCallback(nullptr);
        step(kStep);
    }
    publishLinks();
    // The page (and its tests) can see which screen is up.
    if (const int scene = world_->service<SceneLoader>().activeSceneIndex(); scene != b.shownScene) {
        b.shownScene = scene;
        EM_ASM({ Module.candyScene = $0; }, scene);
    }
}

// Tells the page which rectangle of the screen opens which address when tapped now: the
// grown-ups' gate's key that passes it. The page opens the address within the tap's own event,
// where a popup blocker lets a new tab through (index.html, engine/platform/LinkOpener.hpp);
// without it the tab would open a frame later, outside the tap, and be blocked.
void Game::publishLinks() {
    Browser& b = *browser_;
    Rect rect;
    std::string url;
    auto& gate = world_->service<ParentalGate>();
    // Only what the game's own open would hand on (AppServices::openURL).
    const bool handedOn = world_->service<Platform>().settings().getBool("app.openUrlInBrowser");
    if (Node* key = gate.openingKey();
        key && handedOn && AppServices::isOpenable(gate.pendingURL()) && uiScreenRect(*key, rect))
        url = gate.pendingURL();
    if (url.empty()) rect = Rect();
    const Vector2 screen = world_->input().screenSize();
    if (url == b.linkURL && rect == b.linkRect && screen == b.screen) return;
    b.linkURL = url;
    b.linkRect = rect;
    b.screen = screen;
    tellPageOfLinks(screen.x, screen.y, rect.x, rect.y, rect.width, rect.height, url.c_str());
}

} // namespace candy

#endif
