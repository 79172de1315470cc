#pragma once
// Play scripts: one command per line, '#' starts a comment. Parsed up front so that a bad
// script is refused (exit code 2) before the game runs a single frame.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace candy {

struct ScriptToken {
    std::string text;
    bool quoted = false; // a "double-quoted text", escapes \" \\ \n already applied
};

struct ScriptLine {
    int number = 0;
    std::string command;
    std::vector<ScriptToken> args;
};

struct PlayScript {
    std::string file;
    std::vector<ScriptLine> lines;

    // False with "file:line: message" in `error` when a line does not parse.
    static bool parse(const std::string& text, const std::string& file, PlayScript& out, std::string& error);
    static bool load(const std::string& path, PlayScript& out, std::string& error);
};

// Splits a line into tokens; false on an unterminated quote.
bool tokenizeScriptLine(const std::string& line, std::vector<ScriptToken>& out);

// The longest game time one command may wait, or wait for something, before it gives up: an
// hour (216,000 frames). Longer is a typo; a script that needs more waits twice.
constexpr double kMaxScriptSeconds = 3600.0;
constexpr int kMaxScriptFrames = 216000;
// Lists and records written in a script nest no deeper than this.
constexpr size_t kMaxScriptValueDepth = 64;

// A finite number ("2", "-0.5", "1e3"); not "nan", "inf", nor one outside the range of a double.
bool readScriptNumber(const std::string& text, double& out);
// Seconds of game time from 0 to kMaxScriptSeconds.
bool readScriptSeconds(const std::string& text, double& out);
// A whole number of frames from 0 to kMaxScriptFrames.
bool readScriptFrames(const std::string& text, int& out);
// Frames of 1/60 s in `seconds` (rounded).
int framesFor(double seconds);
// Whether `text` is well-formed UTF-8; if not, `badAt` is the offset of the first bad byte.
bool isUtf8(std::string_view text, size_t& badAt);

} // namespace candy
