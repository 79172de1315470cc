/*
 * Turns the command-line words into an Options record in one pass from left to right. A flag that
 * needs a value takes the next word, whatever it looks like, and numbers go through the play
 * script's readers, so both accept the same notation. The first bad word ends the pass with its
 * reason in the error text, and fields set before it keep their new values. A repeated flag
 * overwrites its earlier value, while settings overrides pile up in order.
 */
#include "app/Options.hpp"

#include "app/PlayScript.hpp"
#include "engine/core/JsonText.hpp"

#include <cmath>
#include <fmt/format.h>

namespace candy {

const char* Options::usage() {
    return "usage: candyshop [--headless] [--story] [--scene N] [--script FILE] [--seconds S]\n"
           "                 [--data-dir DIR] [--settings FILE] [--levels DIR] [--assets DIR]\n"
           "                 [--set KEY=VALUE] [--window WxH] [--screenshot FILE [--after SECONDS]]\n"
           "                 [--stats] [--audio-out FILE.wav]\n"
           "       candyshop --describe-classes\n"
           "       candyshop --check-scenes [--dump] [--levels DIR] [--assets DIR]\n";
}

bool Options::parse(int argc, char** argv, Options& out, std::string& error) {
    // Game time on the command line keeps to a script's bound on waits (an hour).
    auto seconds = [&](const std::string& flag, const char* text, double& v) {
        if (readScriptSeconds(text, v)) return true;
        error = fmt::format("{} expects seconds from 0 to {} (an hour), got \"{}\"", flag, kMaxScriptSeconds,
                            clipText(text, 40));
        return false;
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i onto the value, so that the loop's own step then passes it: for "--scene 3" with
        // i at 1, this returns argv[2] and the loop goes on at 3. Each call uses up a word.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                error = a + " expects a value";
                return nullptr;
            }
            return argv[++i];
        };
        const char* v = nullptr;
        double d = 0;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--stats") {
            out.overrides.emplace_back("app.stats=true"); // the setting of the same name
        } else if (a == "--describe-classes") {
            out.describeClasses = true;
        } else if (a == "--check-scenes") {
            out.checkScenes = true;
        } else if (a == "--dump") {
            out.dumpScenes = true;
        } else if (a == "--story") {
            out.story = true;
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--scene") {
            if (!(v = value())) return false;
            // The bound keeps the cast to int exact. "3" and "3.0" pass, "2.5" and "-1" do not.
            if (!readScriptNumber(v, d) || d < 0 || d > 1e6 || std::floor(d) != d) {
                error = fmt::format("--scene expects a build index, got \"{}\"", clipText(v, 40));
                return false;
            }
            out.scene = static_cast<int>(d);
        } else if (a == "--seconds") {
            // The null test has to come first, because the reader makes a std::string from v.
            // Either failure has already filled the error text.
            if (!(v = value()) || !seconds(a, v, d)) return false;
            out.seconds = d;
        } else if (a == "--after") {
            if (!(v = value()) || !seconds(a, v, d)) return false;
            out.screenshotAfter = d;
        } else if (a == "--script" || a == "--data-dir" || a == "--settings" || a == "--levels" ||
                   a == "--assets" || a == "--screenshot" || a == "--set" || a == "--audio-out") {
            // One call serves all these flags, since a second would swallow the next word. The
            // flag then matches just one of the lines below.
            if (!(v = value())) return false;
            if (a == "--script") out.script = v;
            if (a == "--data-dir") out.dataDir = v;
            if (a == "--settings") out.settingsFile = v;
            if (a == "--levels") out.levelsDir = v;
            if (a == "--assets") out.assetsDir = v;
            if (a == "--screenshot") out.screenshot = v;
            if (a == "--set") out.overrides.emplace_back(v);
            if (a == "--audio-out") out.audioOut = v;
        } else if (a == "--window") {
            if (!(v = value())) return false;
            const std::string size = v;
            const size_t x = size.find('x');
            double w = 0, h = 0;
            // "1280x720" splits into "1280" and "720". A second x, as in "800x600x2", stays in the
            // height, "600x2", which the number reader refuses.
            if (x == std::string::npos || !readScriptNumber(size.substr(0, x), w) ||
                !readScriptNumber(size.substr(x + 1), h) || std::floor(w) != w || std::floor(h) != h ||
                w < 320 || h < 240 || w > 8192 || h > 8192) {
                error = fmt::format("--window expects WIDTHxHEIGHT (320x240 to 8192x8192), got \"{}\"",
                                    clipText(v, 40));
                return false;
            }
            out.windowWidth = static_cast<int>(w);
            out.windowHeight = static_cast<int>(h);
        } else {
            error = fmt::format("unknown argument \"{}\"", clipText(a, 60));
            return false;
        }
    }
    return true;
}

} // namespace candy
