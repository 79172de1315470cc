#include "app/Options.hpp"

#include <cstdlib>
#include <fmt/format.h>

namespace candy {

const char* Options::usage() {
    return "usage: candyshop [--headless] [--scene N] [--script FILE] [--seconds S] [--data-dir DIR]\n"
           "                 [--settings FILE] [--levels DIR] [--assets DIR] [--set KEY=VALUE]\n"
           "                 [--window WxH] [--screenshot FILE [--after SECONDS]] [--stats]\n";
}

bool Options::parse(int argc, char** argv, Options& out, std::string& error) {
    auto number = [&](const std::string& flag, const char* text, double& v) {
        char* end = nullptr;
        v = std::strtod(text, &end);
        if (!end || *end != '\0' || end == text) {
            error = fmt::format("{} expects a number, got \"{}\"", flag, text);
            return false;
        }
        return true;
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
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
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--scene") {
            if (!(v = value()) || !number(a, v, d)) return false;
            if (d < 0 || d != static_cast<int>(d)) {
                error = "--scene expects a build index";
                return false;
            }
            out.scene = static_cast<int>(d);
        } else if (a == "--seconds") {
            if (!(v = value()) || !number(a, v, d)) return false;
            out.seconds = d;
        } else if (a == "--after") {
            if (!(v = value()) || !number(a, v, d)) return false;
            out.screenshotAfter = d;
        } else if (a == "--script" || a == "--data-dir" || a == "--settings" || a == "--levels" ||
                   a == "--assets" || a == "--screenshot" || a == "--set") {
            if (!(v = value())) return false;
            if (a == "--script") out.script = v;
            if (a == "--data-dir") out.dataDir = v;
            if (a == "--settings") out.settingsFile = v;
            if (a == "--levels") out.levelsDir = v;
            if (a == "--assets") out.assetsDir = v;
            if (a == "--screenshot") out.screenshot = v;
            if (a == "--set") out.overrides.emplace_back(v);
        } else if (a == "--window") {
            if (!(v = value())) return false;
            int w = 0, h = 0;
            if (std::sscanf(v, "%dx%d", &w, &h) != 2 || w < 320 || h < 240 || w > 8192 || h > 8192) {
                error = fmt::format("--window expects WIDTHxHEIGHT, got \"{}\"", v);
                return false;
            }
            out.windowWidth = w;
            out.windowHeight = h;
        } else {
            error = fmt::format("unknown argument \"{}\"", a);
            return false;
        }
    }
    return true;
}

} // namespace candy
