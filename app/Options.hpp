#pragma once
// The command line of the game.

#include <optional>
#include <string>
#include <vector>

namespace candy {

struct Options {
    bool headless = false;
    int scene = 0;
    std::string script;
    std::optional<double> seconds;
    std::string dataDir;
    std::string settingsFile;
    std::string levelsDir;
    std::string assetsDir;
    std::vector<std::string> overrides; // --set key=value
    int windowWidth = 0, windowHeight = 0;
    std::string screenshot;
    double screenshotAfter = 1.0;
    std::string audioOut; // --audio-out FILE.wav: headless, the whole mix is written there
    bool help = false;
    // --story: standard output tells the story of the run (see Narrator) instead of the log.
    bool story = false;
    // Where the diagnostic log file goes (empty: candyshop.log in the data directory).
    std::string logFile;
    // --describe-classes: print the class registry as JSON and exit.
    bool describeClasses = false;
    // --check-scenes: build every scene of scenes.json (and the prefabs they use) without running
    // them, and exit 0, or 2 with the first scene's error.
    bool checkScenes = false;
    bool dumpScenes = false; // with checkScenes: print every node and component field after load

    // False with the reason when an argument is not understood.
    static bool parse(int argc, char** argv, Options& out, std::string& error);
    static const char* usage();
};

} // namespace candy
