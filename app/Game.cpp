#include "app/Game.hpp"

#include "app/LanguageChoice.hpp"
#include "app/Narrator.hpp"
#include "app/PlayScript.hpp"
#include "app/Registration.hpp"
#include "app/SceneCheck.hpp"
#include "app/ScriptRunner.hpp"
#include "engine/ads/AdClient.hpp"
#include "engine/ads/AdOverlay.hpp"
#include "engine/ads/AnalyticsClient.hpp"
#include "engine/ads/ParentalGate.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/core/Input.hpp"
#include "engine/gl/Display.hpp"
#include "engine/gl/DriverPreload.hpp"
#include "engine/input/KeyboardAxes.hpp"
#include "engine/platform/DataDirectory.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/render/ViewScale.hpp"
#include "engine/scene/ClassDump.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/text/StringTable.hpp"
#include "engine/ui/UiQuery.hpp"
#include "flow/PlayTime.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>

namespace candy {

namespace {

constexpr double kHeadlessFrame = 1.0 / 60.0;

std::string firstExisting(std::initializer_list<std::string> candidates) {
    for (auto& c : candidates)
        if (!c.empty() && std::filesystem::exists(c)) return c;
    return {};
}

std::string temporaryDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "candyshop-demo-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const char* made = mkdtemp(buffer.data());
    return made ? std::string(made) : std::string();
}

// The defaults, then the settings file, then each --set.
bool loadSettings(const Options& options, Settings& settings, std::string& error) {
    settings = Settings::defaults();
    if (!options.settingsFile.empty() && !settings.loadFile(options.settingsFile, error)) return false;
    for (auto& o : options.overrides)
        if (!settings.applyOverride(o, error)) return false;
    return true;
}

} // namespace

bool screenPointOf(Node& node, Vector2& out) {
    if (Rect r; uiScreenRect(node, r)) {
        out = r.center();
        return true;
    }
    Camera* cam = Camera::main(node.world());
    if (!cam) return false;
    Vector3 s = cam->worldToScreenPoint(node.position());
    if (s.z <= 0) return false;
    out = {s.x, s.y};
    return true;
}

bool Game::setUp(const Options& options, std::string& error) {
    registerAllClasses();

    Settings settings;
    if (!loadSettings(options, settings, error)) return false;
    if (world_->headless()) settings.set("app.openUrlInBrowser", false);

    std::string dataDir = resolveDataDir(settings, options.dataDir);
    const std::string logFile = options.logFile.empty() ? dataDir + "/candyshop.log" : options.logFile;
    if (!dataDir.empty()) world_->log().addSink(std::make_shared<FileLogSink>(logFile));
    // Keys reach the named axes with or without a window.
    world_->service<KeyboardAxes>();
    world_->service<Platform>().install(std::move(settings), dataDir);
    // The ad and analytics clients read the settings just installed and show up to play scripts
    // as $ads and $analytics from the first frame.
    world_->service<AdClient>();
    world_->service<AnalyticsClient>();
    // Play time counts from the game's start, whichever scene it starts in; scripts see $playTime.
    world_->service<PlayTime>();

    chooseLanguageAtEachLoad(*world_);
    if (!findFolders(options, error)) return false;
    // A scene folder without tables of its own (a test's) speaks with the game's.
    StringTable::setDefaultFolder(
        firstExisting({"levels/strings", std::string(CANDY_SOURCE_DIR) + "/levels/strings"}));
    if (!setUpAudio(options, error)) return false;
    auto& loader = world_->service<SceneLoader>();
    if (!loader.configure(levelsDir_, assetsDir_, error)) return false;
    // Every link out of the game waits behind the grown-ups' gate; scripts see it as $gate.
    world_->service<ParentalGate>().setAssetRoot(assetsDir_);
    if (!loader.loadImmediately(options.scene)) {
        error = fmt::format("scene {} could not be loaded (see the error above)", options.scene);
        return false;
    }
    return true;
}

// In a window the mix goes to the sound device; headless only to --audio-out, else it stays off.
bool Game::setUpAudio(const Options& options, std::string& error) {
    auto& audio = world_->service<Audio>();
    audio.setAssetRoot(assetsDir_);
    if (world_->headless()) {
        if (!options.audioOut.empty() && !audio.record(options.audioOut)) {
            error = "cannot write the sound to " + options.audioOut;
            return false;
        }
        return true;
    }
    if (std::string why; !audio.openDevice(why)) world_->log().line("no sound: " + why);
    return true;
}

bool Game::findFolders(const Options& options, std::string& error) {
    levelsDir_ =
        options.levelsDir.empty()
            ? firstExisting({"levels/scenes.json", std::string(CANDY_SOURCE_DIR) + "/levels/scenes.json"})
            : options.levelsDir + "/scenes.json";
    if (levelsDir_.empty()) {
        error = "cannot find levels/scenes.json (use --levels DIR)";
        return false;
    }
    levelsDir_ = std::filesystem::path(levelsDir_).parent_path().string();
    assetsDir_ = options.assetsDir.empty()
                     ? (std::filesystem::path(levelsDir_).parent_path() / "assets").string()
                     : options.assetsDir;
    return true;
}

bool Game::restart(const Options& options, std::string& error) {
    bool headless = world_->headless();
    world_.reset();
    world_ = std::make_unique<World>();
    world_->log().addSink(memory_);
    if (!options.story) world_->log().addSink(std::make_shared<StdoutLogSink>());
    world_->setHeadless(headless);
    return setUp(options, error);
}

bool Game::setUpHeadless(const Options& options) {
    if (!options.story) world_->log().addSink(std::make_shared<StdoutLogSink>());
    world_->setHeadless(true);
    std::string error;
    if (setUp(options, error)) return true;
    std::fprintf(stderr, "candyshop: %s\n", error.c_str());
    return false;
}

bool Game::quitRequested() {
    return world_->service<Platform>().app().quitRequested();
}

int Game::run(const Options& options) {
    if (options.describeClasses) {
        registerAllClasses();
        World scratch;
        scratch.setHeadless(true);
        std::fputs((describeClassRegistry(scratch).dump(1) + "\n").c_str(), stdout);
        return kOk;
    }
    if (options.checkScenes) {
        std::string error;
        if (!findFolders(options, error)) {
            std::fprintf(stderr, "candyshop: %s\n", error.c_str());
            return kBadInput;
        }
        return SceneCheck::run(levelsDir_, assetsDir_, stdout, stderr, options.dumpScenes);
    }
    // Play scripts read the log back (until-log); a window's run keeps no lines in memory.
    const bool windowed = options.screenshot.empty() && !options.headless && options.script.empty();
    if (!windowed) world_->log().addSink(memory_);
    int code = kOk;
#ifdef __EMSCRIPTEN__
    return runInBrowser(options);
#endif
    if (!options.screenshot.empty())
        code = runScreenshot(options);
    else if (options.headless || !options.script.empty())
        code = setUpHeadless(options) ? runHeadless(options) : kBadInput;
    else
        code = runWindowed(options);
    code = withRecording(code);
    writeStats();
    return code;
}

int Game::withRecording(int code) {
    // A recording that could not be written is a failed run, as a screenshot that could not be.
    if (!world_) return code;
    if (Audio* audio = world_->findService<Audio>(); audio && !audio->finishRecording() && code == kOk)
        return kBadInput;
    return code;
}

void Game::step(double realDelta) {
    // Frames are timed only for the summary: reading the clock twice is a good part of a
    // headless frame.
    if (!statsWanted()) {
        world_->step(realDelta);
        return;
    }
    const auto start = FrameStats::Clock::now();
    world_->step(realDelta);
    stats_.add(std::chrono::duration<double>(FrameStats::Clock::now() - start).count());
}

bool Game::statsWanted() {
    if (statsWanted_ < 0) {
        Platform* platform = world_ ? world_->findService<Platform>() : nullptr;
        statsWanted_ = platform && platform->settings().getBool("app.stats") ? 1 : 0;
    }
    return statsWanted_ == 1;
}

void Game::writeStats() {
    if (!world_ || stats_.frames() == 0) return;
    if (statsWanted()) world_->log().line(stats_.summary());
}

int Game::runHeadless(const Options& options) {
    Narrator narrator(stdout);
    auto frame = [&] {
        step(kHeadlessFrame);
        if (options.story) narrator.watch(*world_);
    };
    if (options.story) narrator.watch(*world_);
    int code = kOk;
    if (!options.script.empty()) {
        PlayScript script;
        std::string error;
        if (!PlayScript::load(options.script, script, error)) {
            std::fprintf(stderr, "candyshop: %s\n", error.c_str());
            return kBadInput;
        }
        ScriptHost host;
        host.world = world_.get();
        host.restart = [&]() -> World* {
            std::string error;
            if (!restart(options, error)) {
                std::fprintf(stderr, "candyshop: %s\n", error.c_str());
                return nullptr;
            }
            return world_.get();
        };
        host.frame = [&] {
            if (!quitRequested()) frame();
        };
        host.activeScene = [this] { return world_->service<SceneLoader>().activeSceneIndex(); };
        host.pref = [this](const std::string& key) -> std::optional<int> {
            auto& store = world_->service<Platform>().store();
            if (!store.hasKey(key)) return std::nullopt;
            return store.getInt(key, 0);
        };
        host.screenPoint = screenPointOf;
        host.log = memory_;
        host.report = [](const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); };
        if (options.story) {
            host.narrate = [&](const std::string& text) { narrator.line(text); };
            host.cast = [&](const std::string& node, const std::string& spoken) {
                narrator.cast(node, spoken);
            };
        }
        ScriptRunner runner(host);
        code = runner.run(script);
        if (code == kBadInput || code == kExpectationFailed) return code;
    }
    double seconds = options.seconds.value_or(options.script.empty() ? 10.0 : 0.0);
    int frames = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames && !quitRequested(); ++i)
        frame();
    return code;
}

int Game::runWindowed(const Options& options) {
    // The window is opened before the world is set up (without one the demo runs instead), so
    // its size, full screen and pictures come from the settings and folders read here first.
    std::string error;
    Settings settings;
    if (!loadSettings(options, settings, error) || !findFolders(options, error)) {
        std::fprintf(stderr, "candyshop: %s\n", error.c_str());
        return kBadInput;
    }
    Display display;
    DisplayOptions dopts;
    dopts.width =
        options.windowWidth > 0 ? options.windowWidth : settings.getInt("window.width", dopts.width);
    dopts.height =
        options.windowWidth > 0 ? options.windowHeight : settings.getInt("window.height", dopts.height);
    dopts.fullscreen = settings.getBool("window.fullscreen", false);
    dopts.shadows = settings.getBool("window.shadows", true);
    ViewScale viewScale(settings.getFloat("render.scale", ViewScale::kDefault),
                        settings.getBool("render.adaptiveScale", true),
                        settings.getFloat("render.scaleFloor", ViewScale::kFloor));
    dopts.viewScale = viewScale.scale();
    dopts.assetRoot = assetsDir_;
    registerAllClasses();
    const bool opened = display.open(dopts, error);
    if (opened) addAdOverlay(display, dopts.assetRoot);
    if (!opened) {
        std::printf("No display available (%s): running the headless demo instead.\n", error.c_str());
        Options demo = options;
        demo.headless = true;
        std::string script =
            firstExisting({"levels/demo.play", std::string(CANDY_SOURCE_DIR) + "/levels/demo.play"});
        std::string scratch;
        if (demo.script.empty() && !script.empty()) {
            demo.script = script;
            demo.story = true;
            // The demo plays with progress of its own, so the player's own record is left alone;
            // its diagnostic log stays in the player's data folder, where it can be read after.
            if (demo.dataDir.empty()) {
                demo.dataDir = scratch = temporaryDataDir();
                demo.logFile = resolveDataDir(settings, "") + "/demo.log";
                std::error_code ignored;
                std::filesystem::remove(demo.logFile, ignored);
            }
            std::printf("The game's diagnostic log goes to %s.\n",
                        (demo.logFile.empty() ? demo.dataDir + "/candyshop.log" : demo.logFile).c_str());
        }
        world_->log().addSink(memory_);
        int code = setUpHeadless(demo) ? runHeadless(demo) : kBadInput;
        if (!scratch.empty()) {
            // The demo's world goes before its scratch folder does (its store is in there).
            code = withRecording(code);
            writeStats();
            world_.reset();
            std::error_code ignored;
            std::filesystem::remove_all(scratch, ignored);
        }
        return code;
    }
    world_->setHeadless(false);
    if (!setUp(options, error)) {
        std::fprintf(stderr, "candyshop: %s\n", error.c_str());
        return kBadInput;
    }
    world_->setRenderCallback([&] { display.render(*world_); });
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (display.pollEvents(*world_) && !quitRequested()) {
        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        // The view's size follows how long the frames take (see ViewScale.hpp).
        if (viewScale.noteFrame(dt)) display.setViewScale(viewScale.scale());
        step(dt);
    }
    return kOk;
}

// Screenshots: the same fixed 1/60 s frames as a headless run, drawn by a hidden display (SDL's
// offscreen video driver with EGL, so no X server is needed). A play script, if given, runs
// first (to reach a screen by taps); then --after seconds of frames, of which only the last is
// drawn and written as a PNG file.
int Game::runScreenshot(const Options& options) {
    // The GL driver loads on a worker while the world is set up; the worker is ended on every
    // way out of here, a refused run's included, so that none outlives the run.
    gl::startDriverPreload();
    struct EndPreload {
        ~EndPreload() { gl::endDriverPreload(); }
    } endPreload;
    if (!setUpHeadless(options)) return kBadInput;
    std::string error;
    Display display;
    DisplayOptions dopts;
    dopts.hidden = true;
    dopts.assetRoot = assetsDir_;
    // The view at the scale the window starts at, so that the picture is the one a player sees.
    dopts.viewScale =
        ViewScale(world_->service<Platform>().settings().getFloat("render.scale", ViewScale::kDefault), false)
            .scale();
    if (options.windowWidth > 0) {
        dopts.width = options.windowWidth;
        dopts.height = options.windowHeight;
    }
    if (!display.open(dopts, error)) {
        std::fprintf(stderr, "candyshop: cannot draw a screenshot: %s\n", error.c_str());
        return kBadInput;
    }
    addAdOverlay(display, dopts.assetRoot);
    if (!options.script.empty()) {
        Options scriptOnly = options;
        scriptOnly.seconds = 0.0;
        const int code = runHeadless(scriptOnly);
        if (code != kOk) return code;
    }
    const int frames = std::max(1, static_cast<int>(options.screenshotAfter * 60.0 + 0.5));
    bool drawn = false;
    for (int i = 0; i < frames && !quitRequested(); ++i) {
        display.pollEvents(*world_);
        if (i == frames - 1)
            world_->setRenderCallback([&] {
                display.render(*world_);
                drawn = true;
            });
        step(kHeadlessFrame);
    }
    world_->setRenderCallback(nullptr);
    if (!drawn) display.render(*world_); // the game quit early: show where it stopped
    if (!display.screenshot(options.screenshot, error)) {
        std::fprintf(stderr, "candyshop: %s\n", error.c_str());
        return kBadInput;
    }
    std::printf("Screenshot written to %s\n", options.screenshot.c_str());
    return kOk;
}

} // namespace candy
