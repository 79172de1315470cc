#pragma once
// Play scripts: one command per line, '#' starts a comment. Parsed up front so that a bad
// script is refused (exit code 2) before the game runs a single frame.

#include <string>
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

} // namespace candy
