/*
 * Turns the text of a play script into numbered command lines, and refuses it at the first fault.
 * Each line is split into tokens, then its bytes, command name, argument count and numbers are
 * checked in that order, since each check relies on the ones before it. The number readers are
 * shared with the command line and the runner, so a value means the same in all three places. What
 * needs the running game, such as whether a selector finds anything, is left to the run.
 */
#include "app/PlayScript.hpp"

#include "engine/core/InputFile.hpp"
#include "engine/core/JsonText.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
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
        // A comment starts only where a token could start: in a#b the sign is part of the word.
        if (c == '#') break;
        ScriptToken t;
        if (c == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                // An escaped n becomes a newline, and any other escaped character stands for
                // itself. A backslash that ends the line is kept as text, and the missing quote
                // then refuses the line.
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
            // Spaces split a bare token only outside quotes and brackets, so [1, 2] is one token.
            // Unlike in a quoted token, the quote marks stay in the text, because JSON and
            // selectors need them.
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

bool readScriptNumber(const std::string& text, double& out) {
    if (text.empty() || text.size() > 64) return false;
    // Decimal only: strtod would also take hexadecimal ("0x3"), "inf" and "nan".
    if (text.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
    char* end = nullptr;
    // strtod sets errno on overflow but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    // The end test refuses texts that only begin as a number, such as "1-2" or "1e", which the
    // character filter lets through.
    return end == text.c_str() + text.size() && errno != ERANGE && std::isfinite(out);
}

bool readScriptSeconds(const std::string& text, double& out) {
    return readScriptNumber(text, out) && out >= 0 && out <= kMaxScriptSeconds;
}

bool readScriptFrames(const std::string& text, int& out) {
    double d = 0;
    // The range is checked before the cast, so the value always fits an int.
    if (!readScriptNumber(text, d) || d < 0 || d > kMaxScriptFrames || std::floor(d) != d) return false;
    out = static_cast<int>(d);
    return true;
}

int framesFor(double seconds) {
    // 0.5 s gives 30 frames and 0.01 s gives 1 (0.6 rounded), but 0.005 s gives 0 (0.3 rounded),
    // so a very short time may run no frame.
    return std::max(0, static_cast<int>(std::lround(seconds * 60.0)));
}

bool isUtf8(std::string_view text, size_t& badAt) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        // The lead byte gives the length of the sequence. A stray continuation byte or one from
        // 0xF8 up gives 0, which counts as bad.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // The length test must come before the loop, which would otherwise read past the end of a
        // sequence that is cut short.
        bool ok = len > 0 && i + len <= n;
        for (size_t k = 1; ok && k < len; ++k)
            ok = (s[i + k] & 0xC0) == 0x80;
        if (ok && len > 1) {
            // No overlong forms, no surrogates, nothing past U+10FFFF.
            unsigned cp = c & (0x7F >> len);
            // The mask above keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 2, 3 or 4
            // bytes. C3 A9 starts at 3, and 3 * 64 + 0x29 gives 233, which is U+00E9.
            for (size_t k = 1; k < len; ++k)
                cp = (cp << 6) | (s[i + k] & 0x3F);
            static constexpr unsigned kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
            ok = cp >= kLeast[len] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
        }
        if (!ok) {
            badAt = i;
            return false;
        }
        i += len;
    }
    return true;
}

namespace {

// What is wrong with a line's numbers (durations, frame counts, coordinates), or "".
std::string checkNumbers(const ScriptLine& line) {
    // Indexes the arguments without looking at their count, so it may run only after the count has
    // been checked against kArity.
    const std::string& cmd = line.command;
    const auto& a = line.args;
    const size_t n = a.size();
    double d = 0;
    int frames = 0;
    auto seconds = [&](const ScriptToken& t, const char* what) -> std::string {
        if (readScriptSeconds(t.text, d)) return {};
        return fmt::format("{} takes seconds from 0 to {} (an hour), got \"{}\"", what, kMaxScriptSeconds,
                           clipText(t.text, 40));
    };
    if (cmd == "wait") return seconds(a[0], "wait");
    if (cmd == "wait-frames" && !readScriptFrames(a[0].text, frames))
        return fmt::format("wait-frames takes a whole number of frames from 0 to {}, got \"{}\"",
                           kMaxScriptFrames, clipText(a[0].text, 40));
    // The timeout is looked for from the end, because a prefs subject takes one word more than the
    // others. A quoted "timeout" is an ordinary value.
    if ((cmd == "until" || cmd == "until-log") && n >= 2 && a[n - 2].text == "timeout" && !a[n - 2].quoted)
        return seconds(a[n - 1], "timeout");
    if (cmd == "drag" && n == 5 && a[3].text == "over") return seconds(a[4], "over");
    if (cmd == "pointer" && (!readScriptNumber(a[0].text, d) || !readScriptNumber(a[1].text, d)))
        return "pointer X Y takes two finite numbers (screen pixels)";
    if (cmd == "axis" && !readScriptNumber(a[1].text, d)) return "axis NAME VALUE takes a finite number";
    return {};
}

// Smallest and largest argument counts of each command (-1: no upper bound).
const std::map<std::string, std::pair<int, int>> kArity = {
    {"wait", {1, 1}},       {"wait-frames", {1, 1}}, {"until", {3, 6}},   {"until-log", {1, 3}},
    {"expect-log", {1, 1}}, {"tap", {1, 1}},         {"press", {1, 1}},   {"release", {1, 1}},
    {"drag", {3, 5}},       {"pointer", {2, 3}},     {"axis", {2, 2}},    {"key", {1, 2}},
    {"call", {1, -1}},      {"set", {2, 2}},         {"expect", {3, 4}},  {"dump", {1, 1}},
    {"log", {1, 1}},        {"restart", {0, 0}},     {"narrate", {1, 1}}, {"cast", {2, 2}},
};

} // namespace

// On failure, `out` keeps the lines parsed before the bad one, so it is of use only when this
// returns true.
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
        for (const ScriptToken& t : tokens) {
            // Texts go into the log, comparisons and fields, which all hold UTF-8.
            size_t bad = 0;
            if (isUtf8(t.text, bad)) continue;
            error =
                fmt::format("{}:{}: {} holds a byte that is not UTF-8 (0x{:02x})", file, number,
                            t.quoted ? "a quoted text" : "a word", static_cast<unsigned char>(t.text[bad]));
            return false;
        }
        // Blank and comment lines yield no command but were counted above, so the numbers in
        // messages match the file.
        if (tokens.empty()) continue;
        ScriptLine sl;
        sl.number = number;
        sl.command = tokens[0].text;
        sl.args.assign(tokens.begin() + 1, tokens.end());
        auto it = kArity.find(sl.command);
        // A quoted first word is refused even if it spells a command.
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
        if (std::string problem = checkNumbers(sl); !problem.empty()) {
            error = fmt::format("{}:{}: {}", file, number, problem);
            return false;
        }
        out.lines.push_back(std::move(sl));
    }
    return true;
}

bool PlayScript::load(const std::string& path, PlayScript& out, std::string& error) {
    std::string text, why;
    if (!readInputFile(path, text, why)) {
        error = fmt::format("{}: cannot read the play script: {}", path, why);
        return false;
    }
    return parse(text, path, out, error);
}

} // namespace candy
