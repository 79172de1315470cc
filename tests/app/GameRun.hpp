#pragma once
// Runs the whole program in process on a small folder of files, as a player's machine would run
// it: a case is the files, a command line and what the run must print and return. "{dir}" in a
// file's text or an argument stands for the case's folder.

#include "app/Game.hpp"
#include "app/Options.hpp"
#include "engine/platform/ScratchDir.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace candy::test {

using CaseFiles = std::vector<std::pair<std::string, std::string>>; // path under the folder, text

// A scene folder with one good scene: scenes.json and a.json.
inline const std::pair<std::string, std::string> kOneSceneList{"levels/scenes.json",
                                                               R"({"scenes": ["a.json"]})"};
inline const std::pair<std::string, std::string> kOneGoodScene{"levels/a.json",
                                                               R"({"nodes": [{"name": "A"}]})"};

inline std::vector<std::string> headlessRun(std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"--headless", "--levels", "{dir}/levels", "--data-dir", "{dir}/data",
                                     "--seconds",  "0"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

inline std::string withDir(std::string s, const std::string& dir) {
    for (size_t at; (at = s.find("{dir}")) != std::string::npos;)
        s.replace(at, 5, dir);
    return s;
}

struct GameRunResult {
    int code = -1;
    std::string output; // standard output, then standard error
};

// Writes `files` under `dir` and runs the program with `args`, capturing what it prints.
inline GameRunResult runGameIn(const std::string& dir, const CaseFiles& files,
                               const std::vector<std::string>& args) {
    for (auto& [path, text] : files) {
        std::filesystem::create_directories(std::filesystem::path(dir + "/" + path).parent_path());
        writeFile(dir + "/" + path, withDir(text, dir));
    }
    std::vector<std::string> words = {"candyshop"};
    for (auto& a : args)
        words.push_back(withDir(a, dir));
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    GameRunResult r;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Options options;
    std::string error;
    if (!Options::parse(static_cast<int>(argv.size()), argv.data(), options, error)) {
        std::fprintf(stderr, "candyshop: %s\n", error.c_str());
        r.code = Game::kBadInput;
    } else {
        Game game;
        r.code = game.run(options);
    }
    r.output = testing::internal::GetCapturedStdout();
    r.output += testing::internal::GetCapturedStderr();
    return r;
}

} // namespace candy::test
