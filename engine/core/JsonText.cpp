/*
 * Turns JSON text into a document under a nesting limit, and cuts values and strings down to short
 * quotations for error texts. The parser feeds its events to a builder, which keeps a stack of the
 * open containers; that stack gives the place to store the next value, the depth to check and the
 * path to report. A builder event that returns false ends the parse, with the reason left in the
 * caller's error. The excerpt and clipping functions work on bytes but move their cuts to the
 * edges of UTF-8 characters.
 */
#include "engine/core/JsonText.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <vector>

namespace candy {

using nlohmann::json;

namespace {

// Builds the document as the parser reads it, keeping the path to where it is for errors.
class LimitedDomBuilder {
  public:
    LimitedDomBuilder(json& root, std::size_t maxDepth, std::string_view text, JsonTextError& error)
        : root_(root), maxDepth_(maxDepth), text_(text), error_(error) {}

    bool null() { return add(json(nullptr)) != nullptr; }
    bool boolean(bool v) { return add(json(v)) != nullptr; }
    bool number_integer(json::number_integer_t v) { return add(json(v)) != nullptr; }
    bool number_unsigned(json::number_unsigned_t v) { return add(json(v)) != nullptr; }
    bool number_float(json::number_float_t v, const json::string_t&) { return add(json(v)) != nullptr; }
    bool string(json::string_t& v) { return add(json(std::move(v))) != nullptr; }
    bool binary(json::binary_t& v) { return add(json::binary(std::move(v))) != nullptr; }
    bool start_object(std::size_t) { return open(json::object()); }
    bool start_array(std::size_t) { return open(json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(json::string_t& k) {
        // Waits in the innermost frame until add() stores the value that follows; path() reads it
        // too.
        stack_.back().key = std::move(k);
        return true;
    }

    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& ex) {
        error_.line = lineAt(position);
        if (ex.id == 406) { // a number outside the range of a double
            error_.path = path();
            error_.what = "expected a number within the range of a double, got " + clipText(token, 40);
            return false;
        }
        error_.syntax = true;
        std::string reason = ex.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..."
        if (size_t colon = reason.find(": ", reason.find("parse error")); colon != std::string::npos)
            reason = reason.substr(colon + 2);
        error_.what = clipText(reason, 200);
        return false;
    }

  private:
    struct Frame {
        json* container;
        std::string key;
    };

    // Returns where the value was stored, which open() keeps as the new frame's container. That
    // pointer stays good while the container is open, because its parent gains no further element
    // until close() has popped the frame. When a key comes twice in one object, the later value
    // replaces the earlier.
    json* add(json value) {
        if (stack_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        json& c = *stack_.back().container;
        if (c.is_array()) {
            c.push_back(std::move(value));
            return &c.back();
        }
        json& slot = c[stack_.back().key];
        slot = std::move(value);
        return &slot;
    }

    bool open(json empty) {
        // With maxDepth 2, the third bracket of "[[[" finds two frames already open and is
        // refused.
        if (stack_.size() >= maxDepth_) {
            error_.path = path();
            error_.what = fmt::format("expected at most {} levels of nested lists and objects", maxDepth_);
            error_.line = 0; // the parser does not say where it is between tokens
            return false;
        }
        json* made = add(std::move(empty));
        stack_.push_back({made, {}});
        return true;
    }

    bool close() {
        stack_.pop_back();
        return true;
    }

    // The JSON path of the value being read: the innermost list is about to take its next element.
    std::string path() const {
        std::string p;
        for (size_t i = 0; i < stack_.size(); ++i) {
            const json& c = *stack_[i].container;
            if (c.is_array()) {
                // An outer list already holds the container being read, so its last index counts;
                // the innermost has yet to take its element. In {"a":[5,[1,X]]}, failing at X, the
                // outer list has size 2 and gives [1], the inner has size 1 and gives [1]:
                // "a[1][1]".
                size_t index = i + 1 == stack_.size() ? c.size() : c.size() - 1;
                p += fmt::format("[{}]", index);
            } else {
                if (!p.empty()) p += '.';
                p += clipText(stack_[i].key, 40);
            }
        }
        return p.empty() ? "(top)" : clipMiddle(p, 300);
    }

    int lineAt(std::size_t position) const {
        // The position counts the characters read, including the one that failed, so one is taken
        // off: a newline that is itself the error does not push the line number up.
        const std::size_t end = std::min(position > 0 ? position - 1 : 0, text_.size());
        return 1 + static_cast<int>(
                       std::count(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
    }

    json& root_;
    std::size_t maxDepth_;
    std::string_view text_;
    JsonTextError& error_;
    std::vector<Frame> stack_;
};

void excerptInto(const json& j, std::string& out, std::size_t limit) {
    // Checked here and before each element, so a huge value costs little more than the limit. It
    // bounds the recursion too, since each level writes at least its bracket. Brackets left open
    // by stopping early don't matter, as the text is then over the limit and jsonExcerpt() cuts
    // it.
    if (out.size() > limit) return;
    switch (j.type()) {
    case json::value_t::array: {
        out += '[';
        bool first = true;
        for (const json& e : j) {
            if (out.size() > limit) return;
            if (!first) out += ',';
            first = false;
            excerptInto(e, out, limit);
        }
        out += ']';
        return;
    }
    case json::value_t::object: {
        out += '{';
        bool first = true;
        for (auto& [k, v] : j.items()) {
            if (out.size() > limit) return;
            if (!first) out += ',';
            first = false;
            // With the replace handler, bytes that are not valid UTF-8 become a replacement
            // character, where the default handler would throw.
            out += json(clipText(k, limit)).dump(-1, ' ', false, json::error_handler_t::replace);
            out += ':';
            excerptInto(v, out, limit);
        }
        out += '}';
        return;
    }
    case json::value_t::string:
        // One more than the limit, so that a string cut here still comes out too long with its
        // quotes, and jsonExcerpt() sees that it has to clip.
        out += json(clipText(j.get_ref<const std::string&>(), limit + 1))
                   .dump(-1, ' ', false, json::error_handler_t::replace);
        return;
    default:
        out += j.dump(-1, ' ', false, json::error_handler_t::replace);
    }
}

} // namespace

bool parseJsonText(std::string_view text, std::size_t maxDepth, json& out, JsonTextError& error,
                   bool comments) {
    error = {};
    json parsed;
    LimitedDomBuilder builder(parsed, maxDepth, text, error);
    // The true asks for the whole text to be one value, so anything but blanks after it (or
    // comments, when allowed) is an error.
    if (!json::sax_parse(text, &builder, json::input_format_t::json, true, comments)) {
        if (error.what.empty()) {
            error.syntax = true;
            error.what = "the text ends too soon";
        }
        return false;
    }
    // Moved only on success: after a failure the caller's document is as it was.
    out = std::move(parsed);
    return true;
}

std::string jsonExcerpt(const json& value, std::size_t maxChars) {
    std::string out;
    excerptInto(value, out, maxChars);
    if (out.size() <= maxChars) return out;
    return clipText(out, maxChars);
}

namespace {

bool continuation(char c) {
    // Bytes after the first of a UTF-8 character have the form 10xxxxxx.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

std::string clipMiddle(std::string_view text, std::size_t maxChars) {
    if (text.size() <= maxChars || maxChars < 8) return clipText(text, maxChars);
    // A third of the room goes to the start and the rest to the end: for 300, the dots take 3, the
    // head 99 and the tail 198.
    std::size_t head = (maxChars - 3) / 3, tail = maxChars - 3 - head;
    while (head > 0 && continuation(text[head]))
        --head;
    std::size_t from = text.size() - tail;
    // The head shrinks backward and the tail shrinks forward, so neither step can make the result
    // longer than maxChars.
    while (from < text.size() && continuation(text[from]))
        ++from;
    return std::string(text.substr(0, head)) + "..." + std::string(text.substr(from));
}

std::string clipText(std::string_view text, std::size_t maxChars) {
    if (text.size() <= maxChars) return std::string(text);
    // The dots count toward the limit: with 40, at most 37 bytes of text are kept.
    std::size_t cut = maxChars > 3 ? maxChars - 3 : 0;
    // Back off to the start of a UTF-8 character.
    while (cut > 0 && continuation(text[cut]))
        --cut;
    return std::string(text.substr(0, cut)) + "...";
}

} // namespace candy
