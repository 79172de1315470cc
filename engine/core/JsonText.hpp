#pragma once
// Reading JSON text from files a player's machine holds (scene files, settings) and quoting
// values in error texts, both safe on any input: nesting is limited (nothing downstream
// recurses without bound), a number outside the range of a double is refused where it stands
// (with its JSON path) instead of escaping as an exception, and a quoted value is always a
// short excerpt, however large or deep the value is.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace candy {

// Scene and prefab files nest at most this many arrays and objects; real levels use about 15.
constexpr std::size_t kMaxSceneFileDepth = 256;

struct JsonTextError {
    int line = 0;     // where reading stopped (0 when not known)
    std::string path; // JSON path of the value that was refused ("" for a syntax error)
    std::string what; // "expected ..." for a refused value, the parser's reason for bad syntax
    bool syntax = false;
};

// Parses `text` into `out`; false with `error` filled. Comments are taken when `comments` is set.
bool parseJsonText(std::string_view text, std::size_t maxDepth, nlohmann::json& out, JsonTextError& error,
                   bool comments = false);

// A short, single-line quotation of a value (at most about `maxChars` characters), as dump()
// writes it; never throws, whatever the value holds.
std::string jsonExcerpt(const nlohmann::json& value, std::size_t maxChars = 60);

// `text` cut to at most `maxChars` bytes (on a character boundary) with "..." where it was cut.
std::string clipText(std::string_view text, std::size_t maxChars);
// The same with the middle cut out, for paths (their start and their end say the most).
std::string clipMiddle(std::string_view text, std::size_t maxChars);

} // namespace candy
