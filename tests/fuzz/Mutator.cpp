/*
 * Turns seed text into broken or merely odd input, with the caller's Rng deciding each step. JSON
 * is parsed into a tree, its nodes are listed as slots, one slot per round is changed, and the
 * tree is written back as text. Scripts are split into lines and reworked by line and by word.
 * Byte edits come last, or stand in for the tree edits when the seed does not parse. Names and
 * words are gathered from the seed before the first change, so text that a later round deletes can
 * still turn up elsewhere.
 */
#include "fuzz/Mutator.hpp"

#include "engine/core/Settings.hpp"

#include <algorithm>
#include <sstream>

namespace candy::fuzz {

using nlohmann::json;

namespace {

// Where a value sits in its document, so that it can be replaced or removed.
struct Slot {
    json* parent = nullptr; // null for the document itself
    std::string key;        // in an object parent
    size_t index = 0;       // in an array parent
    // Points into the live document, so adding or removing elements can leave it dangling. That is
    // why the mutators build a fresh list on each call and make one change from it.
    json* value = nullptr;
};

// Lists the nodes breadth first, with the list serving as its own queue. The root goes in first,
// so the result is never empty. The limit is tested between containers, not inside one: with a
// limit of 50000, a root array of 60000 elements still gives 60001 slots.
std::vector<Slot> slotsOf(json& doc, size_t limit) {
    std::vector<Slot> out{{nullptr, {}, 0, &doc}};
    for (size_t i = 0; i < out.size() && out.size() < limit; ++i) {
        // The pointer is copied out because push_back below may move the slots; a reference into
        // the list would not survive that.
        json* v = out[i].value;
        if (v->is_object()) {
            for (auto it = v->begin(); it != v->end(); ++it)
                out.push_back({v, it.key(), 0, &it.value()});
        } else if (v->is_array()) {
            for (size_t k = 0; k < v->size(); ++k)
                out.push_back({v, {}, k, &(*v)[k]});
        }
    }
    return out;
}

// Builds from the inside out in a loop: depth 3 gives [[[1]]] as lists, and depth 0 gives the bare
// 1.
json nested(size_t depth, bool objects) {
    json v = 1;
    for (size_t i = 0; i < depth; ++i)
        v = objects ? json{{"k", std::move(v)}} : json::array({std::move(v)});
    return v;
}

// The numbers sit at the limits of common types: 1e39 is finite as a double but too big for a
// float, 3.4e38 just fits one, and 2147483648 is one past the largest 32-bit signed integer. The
// draw runs from 0 to 27, so the default case is as likely as the rest.
json hostileValue(Rng& rng, const std::vector<std::string>& names) {
    switch (rng.below(28)) {
    case 0:
        return 1e308;
    case 1:
        return -1e308;
    case 2:
        return 1e39;
    case 3:
        return 3.4e38;
    case 4:
        return -1;
    case 5:
        return 0;
    case 6:
        return 2147483648LL;
    case 7:
        return -2147483649LL;
    case 8:
        return 18446744073709551615ULL;
    case 9:
        return 0.5;
    case 10:
        return 1e-320;
    case 11:
        return "";
    case 12:
        return "#";
    case 13:
        return "#nope";
    case 14:
        return "#" + (names.empty() ? std::string("x") : rng.pick(names)) + (rng.chance(0.5) ? "/Nope" : "");
    case 15:
        return std::string(rng.chance(0.5) ? 10000 : 300, 'x');
    case 16:
        return json::array();
    case 17:
        return json::object();
    case 18:
        return json::array({1e39, 0, 0});
    case 19:
        return json::array({2, -1, 0, 5});
    case 20:
        return nullptr;
    case 21:
        return rng.chance(0.5);
    case 22:
        // From 50 to 449 levels deep.
        return nested(50 + rng.below(400), rng.chance(0.5));
    case 23:
        return json::array_t(rng.chance(0.5) ? 5000 : 50, json(0));
    case 24:
        // The length is given because the text holds a zero byte; without it the string would end
        // after the first two bytes.
        return std::string("\xc3\xa9\0x", 4);
    case 25:
        return names.empty() ? json("Nope") : json(rng.pick(names));
    case 26:
        return -0.0;
    default:
        return 1e9;
    }
}

// Makes one change at one random node, with no regard for what type belonged there. The root can
// be picked too: its value may be replaced or wrapped, but changes that need a parent leave it as
// it is.
void mutateTree(json& doc, Rng& rng, const std::vector<std::string>& names) {
    std::vector<Slot> slots = slotsOf(doc, 50000);
    Slot& s = slots[rng.below(slots.size())];
    json& v = *s.value;
    switch (rng.below(10)) {
    case 0:
    case 1:
        v = hostileValue(rng, names);
        return;
    case 2: // remove
        if (!s.parent) return;
        if (s.parent->is_object())
            s.parent->erase(s.key);
        else
            s.parent->erase(s.index);
        return;
    case 3: // repeat a list element
        if (s.parent && s.parent->is_array()) {
            // The copy comes first, since inserting shifts the elements and v would then refer to
            // something else.
            json copy = v;
            size_t n = 1 + rng.below(rng.chance(0.2) ? 200 : 3);
            for (size_t i = 0; i < n; ++i)
                s.parent->insert(s.parent->begin() + static_cast<std::ptrdiff_t>(s.index), copy);
        }
        return;
    case 4: // rename a key
        if (s.parent && s.parent->is_object()) {
            // The value is moved out before its key is erased, because erasing destroys what v
            // refers to. If the new key is already in the object, the moved value replaces the one
            // there.
            json moved = std::move(v);
            s.parent->erase(s.key);
            std::string key = rng.chance(0.6) && !names.empty() ? rng.pick(names) : s.key + "x";
            (*s.parent)[key] = std::move(moved);
        }
        return;
    case 5: { // a value from elsewhere in the document (the right shape in the wrong place)
        // Copied before the assignment because the other slot may contain this one. Picking the
        // root, for instance, nests the whole document inside itself.
        json other = *slots[rng.below(slots.size())].value;
        v = std::move(other);
        return;
    }
    case 6: // wrap
        v = rng.chance(0.5) ? json::array({v}) : json{{"value", v}};
        return;
    case 7: // numbers at their edges
        if (v.is_number()) {
            const double d = v.get<double>();
            // For 3 the choices are -3, 3000, 3.5, 0, 1e6, -1e6 and 3e30, stored as floating point
            // even if the number was an integer. A product that overflows to infinity is written
            // out as null.
            const double edges[] = {-d, d * 1000, d + 0.5, 0, 1e6, -1e6, d * 1e30};
            v = edges[rng.below(std::size(edges))];
        } else {
            v = hostileValue(rng, names);
        }
        return;
    case 8: // texts
        if (v.is_string()) {
            std::string t = v.get<std::string>();
            // The cut counts bytes, so it can split a multi-byte character; the replace handler in
            // mutateJson's dump copes with that.
            const std::string texts[] = {
                "", t + "x", "#" + t, t.substr(0, t.size() / 2), repeat(t, 20), "prefabs/" + t};
            v = texts[rng.below(std::size(texts))];
        } else {
            v = hostileValue(rng, names);
        }
        return;
    default: // empty a container
        if (v.is_array() || v.is_object()) v.clear();
        return;
    }
}

// A change that keeps the value's type (a number stays a number that fits a float, a text a
// text), so that the file is still taken and the game then runs on odd but well-formed values.
void mutateGently(json& doc, Rng& rng, const std::vector<std::string>& names) {
    std::vector<Slot> slots = slotsOf(doc, 50000);
    Slot& s = slots[rng.below(slots.size())];
    json& v = *s.value;
    // Integers are tested first because is_number is true for them as well, and the branch below
    // would turn them into floating point.
    if (v.is_number_integer()) {
        const long long edges[] = {
            0, -1, 1, 2, 7, 100, 1000, 100000, 2147483647, -2147483647, v.get<long long>() + 1};
        v = edges[rng.below(std::size(edges))];
    } else if (v.is_number()) {
        const double d = v.get<double>();
        const double edges[] = {0, -d, d * 100, d + 1, 1e6, -1e6, 3e38, 1e-30, 0.0001};
        v = edges[rng.below(std::size(edges))];
    } else if (v.is_boolean()) {
        v = !v.get<bool>();
    } else if (v.is_string() && !names.empty() && rng.chance(0.2)) {
        v = rng.chance(0.8) ? rng.pick(names) : std::string();
    } else if (s.parent && s.parent->is_array() && rng.chance(0.5)) {
        s.parent->erase(s.index);
    } else if (s.parent && s.parent->is_array()) {
        json copy = v;
        s.parent->push_back(std::move(copy));
    } else if (s.parent && s.parent->is_object()) {
        s.parent->erase(s.key);
    }
}

// Keys and texts of the document: names a mutation may put somewhere else.
std::vector<std::string> namesOf(json& doc) {
    std::vector<std::string> names;
    for (const Slot& s : slotsOf(doc, 50000)) {
        if (!s.key.empty()) names.push_back(s.key);
        if (s.value->is_string() && s.value->get_ref<const std::string&>().size() < 64)
            names.push_back(s.value->get<std::string>());
        // Tested after a slot has added up to two names, so the list can reach 4002 before
        // duplicates go.
        if (names.size() > 4000) break;
    }
    // unique drops only neighbouring duplicates, hence the sort. Afterwards a name used a hundred
    // times is as likely to be picked as one used once.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// Fragments inserted as raw bytes. Those with a doubled backslash are escape sequences spelled out
// for the parser to decode, whereas \xff is a single byte that is not valid UTF-8.
const std::vector<std::string> kHostileText = {
    "1e999", "-1e999",   "1e39", "NaN",     "Infinity",
    "\xff",  "\xc0\xaf", "\"",   "}",       "]",
    ",",     "{",        "[",    "\\u0000", "\\ud800",
    "null",  "0x10",     "-",    "1e-999",  "99999999999999999999999",
    "\t",    "\n",       "\"\\", "//",      "/*",
};

// Blank lines are kept as empty strings, but a final newline adds none: "a\n\nb\n" gives "a", ""
// and "b". Empty text gives no lines.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> wordsOf(const std::vector<std::string>& lines) {
    std::vector<std::string> words;
    for (const std::string& l : lines) {
        std::istringstream in(l);
        for (std::string w; in >> w;)
            words.push_back(w);
    }
    // Rng::pick needs a non-empty vector, so a script of blanks still yields one word.
    if (words.empty()) words.push_back("scene");
    return words;
}

const std::vector<std::string> kCommands = {
    "wait", "wait-frames", "until", "expect", "until-log", "expect-log", "tap",  "press", "release",
    "drag", "pointer",     "axis",  "key",    "call",      "set",        "dump", "log",   "restart",
};
const std::vector<std::string> kNumbers = {"nan",         "-1",  "1e999", "1e10",  "3600", "0",    "1e-300",
                                           "99999999999", "inf", "0x10",  "1e308", "-0",   "0.01", "2"};

} // namespace

std::string mutateBytes(std::string text, Rng& rng, int rounds) {
    for (int r = 0; r < rounds; ++r) {
        // Drawn anew each round as the length changes. It may equal the length, which insert,
        // erase and resize accept as the end.
        const size_t at = rng.below(text.size() + 1);
        switch (rng.below(6)) {
        case 0:
            // An index at the end is pulled back to the last byte. Empty text is skipped, since
            // size() - 1 would wrap round.
            if (!text.empty()) text[std::min(at, text.size() - 1)] = static_cast<char>(rng.below(256));
            break;
        case 1:
        case 2:
            text.insert(at, rng.chance(0.1) ? repeat("[", 100 + rng.below(2000)) : rng.pick(kHostileText));
            break;
        case 3:
            text.erase(at, rng.below(64));
            break;
        case 4:
            // substr makes its own copy, so inserting a piece of the text into itself is well
            // defined. A start at the very end gives an empty piece.
            text.insert(at, text.substr(rng.below(text.size() + 1), rng.below(256)));
            break;
        default:
            if (rng.chance(0.3)) text.resize(at);
            break;
        }
    }
    return text;
}

std::string mutateJson(const std::string& seed, Rng& rng) {
    // The flags turn exceptions off, so a bad seed comes back as a discarded value, and let
    // comments in the seed pass.
    json doc = json::parse(seed, nullptr, false, true);
    if (doc.is_discarded()) return mutateBytes(seed, rng, 1 + static_cast<int>(rng.below(4)));
    const std::vector<std::string> names = namesOf(doc);
    // Half the cases change values in kind, so that most of them load and play; the others
    // break the file's shape, its syntax or its bytes.
    const bool gentle = rng.chance(0.5);
    const size_t rounds = 1 + rng.below(gentle ? 8 : 4);
    for (size_t i = 0; i < rounds; ++i)
        gentle ? mutateGently(doc, rng, names) : mutateTree(doc, rng, names);
    // The replace handler writes U+FFFD for invalid UTF-8; the default one would throw on strings
    // that a mutation has cut or filled with odd bytes.
    std::string text = doc.dump(rng.chance(0.5) ? 1 : -1, ' ', false, json::error_handler_t::replace);
    if (!gentle && rng.chance(0.3))
        text = mutateBytes(std::move(text), rng, 1 + static_cast<int>(rng.below(3)));
    return text;
}

std::string mutateScript(const std::string& seed, Rng& rng) {
    std::vector<std::string> lines = splitLines(seed);
    // The draws below index into lines, so there must be at least one; the erase cases keep the
    // last line for the same reason.
    if (lines.empty()) lines.push_back("wait 1");
    const std::vector<std::string> words = wordsOf(lines);
    if (rng.chance(0.5)) {
        // Gently: the same commands, in another order or number, with other (valid) numbers.
        const std::vector<std::string> small = {"0", "0.01", "1", "2", "5", "30", "-3", "1000"};
        for (size_t r = 0, rounds = 1 + rng.below(6); r < rounds; ++r) {
            const size_t at = rng.below(lines.size());
            switch (rng.below(4)) {
            case 0: {
                std::istringstream in(lines[at]);
                std::string out;
                // A word counts as a number if it starts with a digit, so "wait 2.5" may become
                // "wait 30" while "-3" stays. The cast matters because isdigit is undefined for
                // negative char values. Rejoining also shrinks runs of blanks to one.
                for (std::string w; in >> w;)
                    out += (out.empty() ? "" : " ") +
                           (std::isdigit(static_cast<unsigned char>(w[0])) ? rng.pick(small) : w);
                lines[at] = out;
                break;
            }
            case 1:
                if (lines.size() > 1) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
                break;
            case 2:
                lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), lines[at]);
                break;
            default:
                std::swap(lines[at], lines[rng.below(lines.size())]);
                break;
            }
        }
        std::string text;
        for (auto& l : lines)
            text += l + "\n";
        return text;
    }
    const size_t rounds = 1 + rng.below(4);
    for (size_t r = 0; r < rounds; ++r) {
        // This reference dies once lines grows or shrinks, so the cases that insert or erase do
        // not touch it afterwards.
        std::string& line = lines[rng.below(lines.size())];
        switch (rng.below(9)) {
        case 0: { // a number replaced
            std::istringstream in(line);
            std::vector<std::string> tokens;
            for (std::string w; in >> w;)
                tokens.push_back(std::isdigit(static_cast<unsigned char>(w[0])) && rng.chance(0.7)
                                     ? rng.pick(kNumbers)
                                     : w);
            std::string out;
            for (auto& t : tokens)
                out += (out.empty() ? "" : " ") + t;
            line = out;
            break;
        }
        case 1: // a byte that is not UTF-8, often inside a quoted text
            // \xc3 opens a two-byte sequence, so it is invalid unless a continuation byte happens
            // to follow; \xff is invalid anywhere.
            line.insert(line.find('"') != std::string::npos && rng.chance(0.7) ? line.find('"') + 1
                                                                               : rng.below(line.size() + 1),
                        rng.chance(0.5) ? "\xff" : "\xc3");
            break;
        case 2:
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(rng.below(lines.size() + 1)), line);
            break;
        case 3:
            if (lines.size() > 1)
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(rng.below(lines.size())));
            break;
        case 4:
            std::swap(line, lines[rng.below(lines.size())]);
            break;
        case 5: { // a command of words from the script itself
            std::string made = rng.pick(kCommands);
            const size_t n = rng.below(5);
            // Arguments are drawn without regard to the command, so their count and kind often do
            // not match it.
            for (size_t i = 0; i < n; ++i)
                made += " " + (rng.chance(0.3) ? rng.pick(kNumbers) : rng.pick(words));
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(rng.below(lines.size() + 1)), made);
            break;
        }
        case 6: // a word swapped for another
        {
            size_t space = line.find(' ', rng.below(line.size() + 1));
            // The rest of the line goes too: cut at the first blank, "tap Boom 2" becomes "tap "
            // and one random word. Without a blank from the drawn position on, the line stays as
            // it is.
            if (space != std::string::npos) line = line.substr(0, space + 1) + rng.pick(words);
            break;
        }
        case 7:
            line.resize(rng.below(line.size() + 1));
            break;
        default:
            // The inserted fragment may be a newline, which makes two lines of this one in the
            // final text.
            line = mutateBytes(line, rng, 1);
            break;
        }
    }
    std::string text;
    for (auto& l : lines)
        text += l + "\n";
    if (rng.chance(0.15)) text = mutateBytes(std::move(text), rng, 1 + static_cast<int>(rng.below(2)));
    return text;
}

std::string mutateOverride(Rng& rng) {
    std::vector<std::string> keys;
    for (auto& [k, v] : Settings::defaultTable().items())
        keys.push_back(k);
    // Adds names beside the keys of the default table, among them a misspelt one and an empty one,
    // so that lookups which find nothing are tried as well.
    keys.insert(keys.end(),
                {"input.keys.Boom.I", "input.keys.Horizontal.A", "ads", "window", "nope", "ads.flil", ""});
    const std::vector<std::string> values = {
        "never",
        "",
        "yyn",
        "-5",
        "2147483647",
        "-2147483648",
        "1e999",
        "[[[[",
        "true",
        "\xff",
        "0",
        "1e308",
        "nan",
        "\"text\"",
        "{}",
        "[]",
        "null",
        std::string(5000, 'y'),
        repeat("[", 5000),
    };
    std::string key = rng.pick(keys);
    if (rng.chance(0.1)) key = mutateBytes(key, rng, 1);
    // One time in twenty the equals sign is left out, and key and value run together: "window" and
    // "yyn" give "windowyyn".
    return key + (rng.chance(0.95) ? "=" : "") + rng.pick(values);
}

} // namespace candy::fuzz
