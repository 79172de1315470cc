#include "app/PlayScript.hpp"

#include <fmt/format.h>
#include <fstream>
#include <map>
#include <sstream>

namespace candy {

bool tokenizeScriptLine(const std::string& line, std::vector<ScriptToken>& out) {
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#') break;
        ScriptToken t;
        if (c == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '\\' && i < line.size()) {
                    char e = line[i++];
                    t.text += e == 'n' ? '\n' : e;
                } else if (d == '"') {
                    closed = true;
                    break;
                } else {
                    t.text += d;
                }
            }
            if (!closed) return false;
        } else {
            // A bare token runs to the next space, but may hold quoted parts ({type="x"}) and JSON brackets.
            bool quoted = false;
            int depth = 0;
            while (i < line.size()) {
                char d = line[i];
                if (!quoted && depth == 0 && (d == ' ' || d == '\t' || d == '\r')) break;
                if (d == '"') quoted = !quoted;
                if (!quoted && (d == '[' || d == '{')) ++depth;
                if (!quoted && (d == ']' || d == '}')) --depth;
                t.text += d;
                ++i;
            }
            if (quoted) return false;
        }
        out.push_back(std::move(t));
    }
    return true;
}

namespace {

// Smallest and largest argument counts of each command (-1: no upper bound).
const std::map<std::string, std::pair<int, int>> kArity = {
    {"wait", {1, 1}},       {"wait-frames", {1, 1}}, {"until", {3, 6}},  {"until-log", {1, 3}},
    {"expect-log", {1, 1}}, {"tap", {1, 1}},         {"press", {1, 1}},  {"release", {1, 1}},
    {"drag", {3, 5}},       {"pointer", {2, 3}},     {"axis", {2, 2}},   {"key", {1, 2}},
    {"call", {1, -1}},      {"set", {2, 2}},         {"expect", {3, 4}}, {"dump", {1, 1}},
    {"log", {1, 1}},        {"restart", {0, 0}},
};

} // namespace

bool PlayScript::parse(const std::string& text, const std::string& file, PlayScript& out,
                       std::string& error) {
    out.file = file;
    out.lines.clear();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::vector<ScriptToken> tokens;
        if (!tokenizeScriptLine(line, tokens)) {
            error = fmt::format("{}:{}: unterminated quoted text", file, number);
            return false;
        }
        if (tokens.empty()) continue;
        ScriptLine sl;
        sl.number = number;
        sl.command = tokens[0].text;
        sl.args.assign(tokens.begin() + 1, tokens.end());
        auto it = kArity.find(sl.command);
        if (it == kArity.end() || tokens[0].quoted) {
            error = fmt::format("{}:{}: unknown command \"{}\"", file, number, sl.command);
            return false;
        }
        int n = static_cast<int>(sl.args.size());
        auto [lo, hi] = it->second;
        if (n < lo || (hi >= 0 && n > hi)) {
            error =
                fmt::format("{}:{}: \"{}\" takes {} argument(s), got {}", file, number, sl.command,
                            hi == lo ? std::to_string(lo) : fmt::format("{} to {}", lo, hi < 0 ? 99 : hi), n);
            return false;
        }
        out.lines.push_back(std::move(sl));
    }
    return true;
}

bool PlayScript::load(const std::string& path, PlayScript& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = fmt::format("{}: cannot open the play script", path);
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), path, out, error);
}

} // namespace candy
