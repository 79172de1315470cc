#pragma once
// The program: settings, data folder, log, platform services and scenes around one world,
// run in a window or headless (optionally driven by a play script).

#include "app/FrameStats.hpp"
#include "app/Options.hpp"
#include "engine/core/World.hpp"

#include <memory>

namespace candy {

class Game {
  public:
    // Runs the whole program; returns the process exit code.
    int run(const Options& options);
#ifdef __EMSCRIPTEN__
    // A value of the player's store, or `fallback` when it has none (the page's test hook).
    int storedValue(const std::string& key, int fallback);
    // The page's test hooks: what a play-script selector reads (JSON), or where a finger goes to
    // touch its node; "" when it reaches nothing.
    std::string readForPage(const std::string& selector, bool screenPoint);
#endif

    // Exit codes.
    static constexpr int kOk = 0;
    static constexpr int kExpectationFailed = 1;
    static constexpr int kBadInput = 2;

  private:
    bool setUp(const Options& options, std::string& error);
    // The levels folder (with its scenes.json) and the assets folder of this run.
    bool findFolders(const Options& options, std::string& error);
    bool setUpAudio(const Options& options, std::string& error);
    // Sets up a run without a window; false (with the reason printed) on bad input.
    bool setUpHeadless(const Options& options);
    int runHeadless(const Options& options);
    int runWindowed(const Options& options);
    int runScreenshot(const Options& options);
#ifdef __EMSCRIPTEN__
    // In the browser (GameBrowser.cpp): the page drives the frames; this returns at once and
    // the game goes on in the browser's frame callbacks.
    int runInBrowser(const Options& pageOptions);
    void browserFrame();
    void publishLinks();
    struct Browser;
    Browser* browser_ = nullptr; // lives as long as the page
#endif
    bool quitRequested();
    // One frame of the world, timed for the frame statistics.
    void step(double realDelta);
    // Writes the frame statistics to the log when the settings ask for them.
    void writeStats();
    // `code`, or a failure when the run's sound recording could not be written; the recording
    // is closed either way.
    int withRecording(int code);
    bool statsWanted(); // the setting app.stats, read once

    World& world() {
        return *world_;
    }
    // Ends this run's world and starts the program again on the same data directory.
    bool restart(const Options& options, std::string& error);

    std::unique_ptr<World> world_ = std::make_unique<World>();
    std::shared_ptr<MemoryLogSink> memory_ = std::make_shared<MemoryLogSink>();
    std::string levelsDir_;
    std::string assetsDir_;
    FrameStats stats_;
    int statsWanted_ = -1; // not read yet
};

// Where the pointer goes to touch a node: the centre of its user-interface rect, or the
// main camera's screen point of its position.
bool screenPointOf(Node& node, Vector2& out);

} // namespace candy
