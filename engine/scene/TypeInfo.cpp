/*
 * Turns JSON values into typed C++ values and back, and collects the first error met on the way. A
 * decodeValue() overload or RefTypeBase::decode() checks the JSON, writes the target only once
 * everything has passed, and otherwise reports through the DecodeContext passed along. That
 * context holds a stack of path segments, pushed and popped as decoding descends, so an error
 * names the spot it came from. Enumeration, record and class descriptions are looked up in the
 * ClassRegistry singleton, so types must be registered there before names resolve.
 */
#include "engine/scene/TypeInfo.hpp"

#include "engine/core/JsonText.hpp"
#include "engine/scene/ClassRegistry.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fmt/format.h>
#include <limits>

namespace candy {

namespace {

// Error texts stay one readable line, whatever names and values the file holds.
constexpr size_t kMaxPathText = 300;
// Caps the expected text or message alone; the file name and path come on top of it.
constexpr size_t kMaxMessageText = 600;

} // namespace

// Reuses the slot at depth_ left by an earlier pop(), growing the vector only when the path is
// deeper than ever before. clear() drops the old text but keeps its storage.
std::string& DecodeContext::nextSegment() {
    if (depth_ == path_.size()) path_.emplace_back();
    std::string& segment = path_[depth_++];
    segment.clear();
    return segment;
}

void DecodeContext::push(std::initializer_list<std::string_view> pieces) {
    std::string& segment = nextSegment();
    for (std::string_view piece : pieces)
        segment.append(piece);
}

void DecodeContext::pushIndex(size_t index) {
    // 24 characters hold the 20 digits of the largest 64-bit index. to_chars writes no terminator,
    // so the end pointer bounds the append.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
    std::string& segment = nextSegment();
    segment += '[';
    segment.append(digits, end);
    segment += ']';
}

// Joins the live segments with dots, except before an index: "children", "[2]", "name" gives
// "children[2].name". Empty segments add nothing, not even a dot.
std::string DecodeContext::path() const {
    std::string p;
    for (size_t i = 0; i < depth_; ++i) {
        const std::string& seg = path_[i];
        if (seg.empty()) continue;
        if (!p.empty() && seg.front() != '[') p += '.';
        p += seg;
    }
    return p.empty() ? "(top)" : clipMiddle(p, kMaxPathText);
}

// Returns false in every case, so decoders can write "return ctx.fail(...)". Call it while the
// scopes of the failing value are still open, since the path is read here. Later failures leave
// the first text as it is.
bool DecodeContext::fail(std::string_view expected, const Json& got) {
    if (!error_.empty()) return false;
    error_ = fmt::format("{}: {}: expected {}, got {}", file, path(), clipText(expected, kMaxMessageText),
                         jsonExcerpt(got));
    return false;
}

bool DecodeContext::failMessage(std::string_view message) {
    if (!error_.empty()) return false;
    error_ = fmt::format("{}: {}: {}", file, path(), clipText(message, kMaxMessageText));
    return false;
}

// When two members share a value, the one listed first gives the name. The pointer is into
// members, so it lasts only as long as that entry.
const char* EnumInfo::nameOf(int value) const {
    for (auto& [n, v] : members)
        if (v == value) return n.c_str();
    return nullptr;
}

// The match is exact, including case; out is untouched when nothing matches.
bool EnumInfo::valueOf(std::string_view n, int& out) const {
    for (auto& [name, v] : members) {
        if (name == n) {
            out = v;
            return true;
        }
    }
    return false;
}

bool decodeEnumValue(const EnumInfo& info, const Json& j, int& out) {
    if (j.is_string()) return info.valueOf(j.get_ref<const std::string&>(), out);
    // The unsigned test must come before the signed read: 18446744073709551615 would wrap to -1
    // there and could match a member.
    if (!j.is_number_integer() || (j.is_number_unsigned() && j.get<std::uint64_t>() > INT32_MAX))
        return false;
    const auto n = j.get<std::int64_t>();
    // The range check comes first so that the cast to int can't change the number. A value that no
    // member has is refused.
    if (n < INT32_MIN || n > INT32_MAX || !info.nameOf(static_cast<int>(n))) return false;
    out = static_cast<int>(n);
    return true;
}

const EnumInfo* findEnumInfo(std::type_index type) {
    return ClassRegistry::instance().findEnum(type);
}

const ClassInfo* findRecordInfo(std::type_index type) {
    return ClassRegistry::instance().find(type);
}

const ClassInfo* findClassInfo(std::type_index type) {
    return ClassRegistry::instance().find(type);
}

// Lists recurse into their element type, giving for example "list<ref<Node>>". An unregistered
// class falls back to "Asset" or "Behaviour", an unregistered enumeration to "?".
std::string TypeInfo::typeName() const {
    switch (kind()) {
    case Kind::Bool:
        return "bool";
    case Kind::Int:
        return "int";
    case Kind::Float:
        return "float";
    case Kind::Double:
        return "double";
    case Kind::String:
        return "string";
    case Kind::Vector2:
        return "Vector2";
    case Kind::Vector3:
        return "Vector3";
    case Kind::Color:
        return "Color";
    case Kind::Enum: {
        const EnumInfo* e = enumInfo();
        return "enum<" + (e ? e->name : std::string("?")) + ">";
    }
    case Kind::NodeRef:
        return "ref<Node>";
    case Kind::ComponentRef:
    case Kind::AssetRef: {
        const ClassInfo* c = referredClass();
        return "ref<" + (c ? c->name : std::string(kind() == Kind::AssetRef ? "Asset" : "Behaviour")) + ">";
    }
    case Kind::List:
        return elementType() ? "list<" + elementType()->typeName() + ">" : "list";
    case Kind::Record:
        return record() ? "record<" + record()->name + ">" : "record";
    }
    return "?";
}

// {0} is used twice, so a registered class Lever reads "#id/Lever" to a Lever component.
std::string describeComponentRef(std::type_index type) {
    const ClassInfo* info = ClassRegistry::instance().find(type);
    return fmt::format("a reference \"#id\" or \"#id/{0}\" to a {0} component, or null",
                       info ? info->name : std::string("component"));
}

std::string describeObject(const Object* o) {
    if (!o) return "null";
    if (auto* n = dynamic_cast<const Node*>(o)) return n->path();
    if (auto* b = dynamic_cast<const Behaviour*>(o)) {
        const ClassInfo* c = b->classInfo();
        return b->node().path() + "/" + (c ? c->name : std::string("component"));
    }
    if (auto* a = dynamic_cast<const Asset*>(o)) return a->name();
    return "object";
}

// Returns the first component that passes isT and, if className is given, has that class or
// derives from it: the base chain is walked, so naming a base class finds a derived component. One
// without class info can match only an empty className.
Object* findComponentOn(Node& node, std::string_view className, const std::function<bool(Behaviour*)>& isT) {
    for (auto& c : node.components()) {
        if (!isT(c.get())) continue;
        if (className.empty()) return c.get();
        const ClassInfo* info = c->classInfo();
        for (const ClassInfo* i = info; i; i = i->base)
            if (i->name == className) return c.get();
    }
    return nullptr;
}

// ---- scalars ----

namespace {

// A finite number that a float holds (1e39 would become infinity).
bool readFloat(const Json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    // Checked as a double before the cast, because converting a value outside float's range is
    // undefined.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

// Needs exactly n numbers. A bad element stops it with the earlier ones already written, so
// callers pass a local array.
bool readFloats(const Json& j, float* out, size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (!readFloat(j[i], out[i])) return false;
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

bool decodeValue(bool& v, const Json& j, DecodeContext& ctx) {
    if (!j.is_boolean()) return ctx.fail("true or false", j);
    v = j.get<bool>();
    return true;
}

bool decodeValue(int& v, const Json& j, DecodeContext& ctx) {
    if (j.is_number_integer()) {
        auto x = j.get<std::int64_t>();
        if (x >= INT32_MIN && x <= INT32_MAX) {
            v = static_cast<int>(x);
            return true;
        }
    } else if (j.is_number_float()) {
        double d = j.get<double>();
        // Accepts 3.0 as 3 but refuses 3.5. The range test also keeps infinities away from the
        // cast.
        if (std::floor(d) == d && d >= INT32_MIN && d <= INT32_MAX) {
            v = static_cast<int>(d);
            return true;
        }
    }
    return ctx.fail("a whole number", j);
}

bool decodeValue(float& v, const Json& j, DecodeContext& ctx) {
    if (!readFloat(j, v))
        return ctx.fail(j.is_number() ? "a number that fits a float (at most 3.4e38)" : "a number", j);
    return true;
}

bool decodeValue(double& v, const Json& j, DecodeContext& ctx) {
    if (!j.is_number() || !std::isfinite(j.get<double>())) return ctx.fail("a number", j);
    v = j.get<double>();
    return true;
}

bool decodeValue(std::string& v, const Json& j, DecodeContext& ctx) {
    if (!j.is_string()) return ctx.fail("a text", j);
    v = j.get<std::string>();
    return true;
}

bool decodeValue(Vector2& v, const Json& j, DecodeContext& ctx) {
    float f[2];
    if (!readFloats(j, f, 2)) return ctx.fail("a vector [x, y]", j);
    v = {f[0], f[1]};
    return true;
}

bool decodeValue(Vector3& v, const Json& j, DecodeContext& ctx) {
    float f[3];
    if (!readFloats(j, f, 3)) return ctx.fail("a vector [x, y, z]", j);
    v = {f[0], f[1], f[2]};
    return true;
}

bool decodeValue(Color& v, const Json& j, DecodeContext& ctx) {
    float f[4] = {1, 1, 1, 1};
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // With three channels f[3] keeps its initial 1, so the colour is opaque and the range test
        // over all four still holds.
        if (!readFloats(j, f, j.size()) || std::any_of(f, f + 4, [](float c) { return c < 0 || c > 1; }))
            return ctx.fail("a colour [r, g, b, a] with every channel from 0 to 1", j);
        v = {f[0], f[1], f[2], f[3]};
        return true;
    }
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // Only "#rrggbb" and "#rrggbbaa" have these lengths, so the loop below always finds its
        // digits in pairs.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float c[4] = {1, 1, 1, 1};
            bool ok = true;
            for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
                int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
                if (hi < 0 || lo < 0) ok = false;
                // "#ff8000" gives 1, 128/255 (about 0.502) and 0, with alpha left at 1. After a
                // bad digit the result is dropped through ok.
                c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) {
                v = {c[0], c[1], c[2], c[3]};
                return true;
            }
        }
    }
    return ctx.fail("a colour [r, g, b, a] or \"#rrggbb\"", j);
}

Json encodeValue(bool v) {
    return v;
}
Json encodeValue(int v) {
    return v;
}
// The number is widened to double, so 0.1f is written as about 0.10000000149.
Json encodeValue(float v) {
    return v;
}
Json encodeValue(double v) {
    return v;
}
Json encodeValue(const std::string& v) {
    return v;
}
Json encodeValue(Vector2 v) {
    return Json::array({v.x, v.y});
}
Json encodeValue(Vector3 v) {
    return Json::array({v.x, v.y, v.z});
}
Json encodeValue(Color v) {
    return Json::array({v.r, v.g, v.b, v.a});
}

// ---- references ----

Json RefTypeBase::encode(const void* src) const {
    // Gives the readable path from describeObject(), not the "#id" form that decode() takes.
    Object* o = get(src);
    return o ? Json(describeObject(o)) : Json(nullptr);
}

bool RefTypeBase::decode(void* dst, const Json& j, DecodeContext& ctx) const {
    if (j.is_null()) {
        set(dst, nullptr);
        return true;
    }
    if (!j.is_string()) return ctx.fail(describe(), j);
    std::string s = j.get<std::string>();
    if (s.size() < 2 || s[0] != '#') return ctx.fail(describe(), j);
    // ref and className are views into s, which must outlive them. "#door/Lever" splits into
    // "door" and "Lever"; "#door/" leaves className empty, the same as "#door".
    std::string_view ref(s);
    ref.remove_prefix(1);
    std::string_view className;
    if (size_t slash = ref.find('/'); slash != std::string_view::npos) {
        className = ref.substr(slash + 1);
        ref = ref.substr(0, slash);
    }
    // Without a resolver every id counts as not found.
    Object* named = ctx.resolveId ? ctx.resolveId(ref) : nullptr;
    if (!named) return ctx.failMessage(fmt::format("no object with id \"{}\" in this file", ref));
    // The concrete type decides whether the object fits, and for a component may return one found
    // on the named node. The target is set only after this succeeds.
    Object* accepted = accept(named, className);
    if (!accepted) return ctx.fail(describe(), j);
    set(dst, accepted);
    return true;
}

} // namespace candy
