/*
 * Follows a script's dotted text through live objects, then reads or writes what it reached.
 * Resolving splits the text, takes a starting point from the first segment (a script root, a
 * component by class, or a node) and then moves a Selection along one segment at a time. A
 * successful move usually fills a fresh Selection, and which of its members are set tells the next
 * move what it stands on. Reading and writing test those members in the same order: field, then
 * list element, then node property.
 */
#include "app/Selector.hpp"

#include "app/PlayScript.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/core/JsonText.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/ScriptRoots.hpp"

#include <cmath>
#include <fmt/format.h>

namespace candy {

// One pass over the characters, with `cur` holding the segment being built. Dots and brackets
// split only outside braces and quotes, so the dot in "@Candy{size=1.5}" stays in its segment.
// Quoted characters are copied before the brace count is touched, so a brace inside quotes does
// not upset it.
std::vector<std::string> splitSelector(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    int braces = 0;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            cur += c;
            if (c == '"') quoted = false;
            continue;
        }
        if (c == '"') quoted = true;
        if (c == '{') ++braces;
        if (c == '}') --braces;
        if (braces == 0 && c == '.') {
            // `cur` is empty when the dot follows "]", which has already pushed its segment; the
            // test keeps "b[2].c" from yielding an empty one.
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
            continue;
        }
        if (braces == 0 && c == '[') {
            if (!cur.empty()) out.push_back(cur);
            cur = "[";
            continue;
        }
        cur += c;
        if (braces == 0 && c == ']') {
            out.push_back(cur);
            cur.clear();
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

namespace {

// Accepts only a whole non-negative number in brackets: "[2]" gives 2, while "[-1]", "[]" and
// "[2x]" are refused (for the last, stol uses one character of two). `out` keeps its old value on
// failure.
bool parseIndex(const std::string& seg, size_t& out) {
    if (seg.size() < 3 || seg.front() != '[' || seg.back() != ']') return false;
    try {
        size_t used = 0;
        long v = std::stol(seg.substr(1, seg.size() - 2), &used);
        if (v < 0 || used != seg.size() - 2) return false;
        out = static_cast<size_t>(v);
        return true;
    } catch (...) {
        return false;
    }
}

// Quotes force a string, so "5" in quotes stays text while a bare 5 becomes a number. The quoted
// text is taken as it stands, with no escapes undone.
Json parseLiteral(const std::string& text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    Json parsed;
    JsonTextError notJson;
    if (parseJsonText(text, kMaxScriptValueDepth, parsed, notJson)) return parsed;
    return text; // an enumeration member or a bare word
}

// `ok` is what tells an unknown name from a real value, since the null returned with it is only a
// filler.
Json nodeProperty(const Node& n, const std::string& name, bool& ok) {
    ok = true;
    if (name == "active" || name == "activeSelf") return n.activeSelf();
    if (name == "activeInHierarchy") return n.activeInHierarchy();
    if (name == "name") return n.name();
    if (name == "tag") return n.tag();
    if (name == "position") return encodeValue(n.position());
    if (name == "localPosition") return encodeValue(n.localPosition());
    if (name == "eulerAngles") return encodeValue(n.eulerAngles());
    if (name == "localEulerAngles") return encodeValue(n.localEulerAngles());
    if (name == "localScale") return encodeValue(n.localScale());
    if (name == "childCount") return static_cast<int>(n.childCount());
    if (name == "path") return n.path();
    if (name == "screenPosition") {
        // Where the main camera shows the node: pixels from the top-left, z in front of it.
        if (Camera* cam = Camera::main(n.world())) return encodeValue(cam->worldToScreenPoint(n.position()));
        ok = false;
        return nullptr;
    }
    ok = false;
    return nullptr;
}

} // namespace

Json Selection::read() const {
    if (field) return field->read(owner);
    if (ptr && type) return type->encode(ptr);
    if (!pseudoName.empty()) return pseudo;
    return describeObject(object);
}

// Builds the new selection aside and assigns it last, so a failed call leaves `s` as it was. A
// node gets no `self`; step() relies on that to tell a node from a component.
bool Selector::enter(Selection& s, Object* o) const {
    Selection next;
    if (!o) return false;
    next.object = o;
    if (auto* n = dynamic_cast<Node*>(o)) {
        next.node = n;
    } else {
        next.info = o->classInfo();
        if (!next.info) return false;
        next.self = next.info->fromObject(o);
        if (auto* b = dynamic_cast<Behaviour*>(o)) next.node = &b->node();
    }
    s = next;
    return true;
}

std::optional<Selection> Selector::resolve(const std::string& text, std::string& error) const {
    auto segs = splitSelector(text);
    if (segs.empty()) {
        error = "empty selector";
        return std::nullopt;
    }
    Selection s;
    // Segment 0 picks the starting point below, so the walk begins at 1.
    size_t i = 1;
    const std::string& first = segs[0];
    if (first[0] == '$') {
        const ScriptRoots::Root* root = world_->findService<ScriptRoots>()
                                            ? world_->findService<ScriptRoots>()->find(first.substr(1))
                                            : nullptr;
        if (!root) {
            error = fmt::format("no script root {}", first);
            return std::nullopt;
        }
        s.self = root->object;
        s.info = root->info;
    } else if (first[0] == '@') {
        std::string cls = first.substr(1), filter;
        if (size_t brace = cls.find('{'); brace != std::string::npos) {
            // For "Candy{type=Donut}" the brace is at 5 and the size is 17, so the filter is the
            // 10 characters from 6: "type=Donut".
            filter = cls.substr(brace + 1, cls.size() - brace - 2);
            cls = cls.substr(0, brace);
        }
        const ClassInfo* info = ClassRegistry::instance().find(cls);
        if (!info) {
            error = fmt::format("no class {}", cls);
            return std::nullopt;
        }
        std::vector<Behaviour*> found;
        for (Behaviour* b : world_->findComponents<Behaviour>(true)) {
            if (!b->classInfo() || !b->classInfo()->isA(info)) continue;
            if (!filter.empty()) {
                size_t eq = filter.find('=');
                const FieldInfo* f = eq == std::string::npos ? nullptr : info->field(filter.substr(0, eq));
                // A filter without "=" or naming an unknown field rejects every component, so the
                // selector ends in "matches nothing" rather than an error of its own.
                if (!f ||
                    !compareValues(f->read(info->fromObject(b)), "==", parseLiteral(filter.substr(eq + 1))))
                    continue;
            }
            found.push_back(b);
        }
        size_t index = 0;
        // The index counts the components left after the filter: "@Candy{type=Donut}[1]" is the
        // second donut. The extra increment keeps the loop below from applying "[1]" again;
        // without an index the first match is taken.
        if (segs.size() > 1 && parseIndex(segs[1], index)) ++i;
        if (index >= found.size()) {
            error = fmt::format("{} matches nothing", text);
            return std::nullopt;
        }
        enter(s, found[index]);
    } else {
        Node* n = world_->find(first, true);
        if (!n) {
            error = fmt::format("{} matches nothing (no node \"{}\")", text, first);
            return std::nullopt;
        }
        enter(s, n);
    }
    for (; i < segs.size(); ++i) {
        if (!step(s, segs[i], error)) {
            error = fmt::format("{} matches nothing ({})", text, error);
            return std::nullopt;
        }
    }
    return s;
}

bool Selector::index(Selection& s, size_t i, std::string& error) const {
    void* listPtr = s.ptr;
    const TypeInfo* t = s.type;
    // The list is either a field, whose address has to be asked for, or an element of an outer
    // list, which `ptr` and `type` already describe. The second case is what lets "[0][1]" work.
    if (s.field) {
        if (!s.field->access) {
            error = "a property cannot be indexed";
            return false;
        }
        listPtr = s.field->access(s.owner);
        t = s.field->type;
    }
    if (!t || t->kind() != TypeInfo::Kind::List || !t->elementType()) {
        error = "not a list";
        return false;
    }
    if (i >= t->listSize(listPtr)) {
        error = fmt::format("index {} is past the end (size {})", i, t->listSize(listPtr));
        return false;
    }
    Selection next;
    // The node is carried along so that later segments still know which node the value was reached
    // from.
    next.node = s.node;
    next.ptr = t->listElement(listPtr, i);
    next.type = t->elementType();
    s = next;
    return true;
}

bool Selector::step(Selection& s, const std::string& seg, std::string& error) const {
    size_t idx = 0;
    if (parseIndex(seg, idx)) return index(s, idx, error);

    // Walking on from a value: a component of a vector or colour, or through references and records.
    if (s.isValue()) {
        static const std::string kParts[] = {"x", "y", "z", "w"};
        static const std::string kChannels[] = {"r", "g", "b", "a"};
        for (size_t i = 0; i < 4; ++i) {
            // Both sets of names share positions, so "y" and "g" each pick element 1. When the
            // value is not an array, as with a record that has its own field "x", the loop finds
            // nothing and the walk goes on below.
            if (seg != kParts[i] && seg != kChannels[i]) continue;
            Json v = s.read();
            if (v.is_array() && i < v.size() && v[i].is_number()) {
                Selection next;
                next.node = s.node;
                next.pseudo = v[i];
                next.pseudoName = seg;
                s = next;
                return true;
            }
        }
        if (!s.pseudoName.empty()) {
            error = fmt::format("{} has no part {}", s.pseudoName, seg);
            return false;
        }
        void* ptr = s.field ? (s.field->access ? s.field->access(s.owner) : nullptr) : s.ptr;
        const TypeInfo* t = s.field ? s.field->type : s.type;
        if (!ptr || !t) {
            error = "cannot walk into a property";
            return false;
        }
        // Following a reference or opening a record does not use up the segment. Control falls
        // through to the lookups below, which find `seg` in the target: in "tb.text", "text" is
        // looked up on whatever `tb` refers to.
        if (Object* target = t->refTarget(ptr)) {
            enter(s, target);
        } else if (t->record()) {
            Selection next;
            next.node = s.node;
            next.info = t->record();
            next.self = ptr;
            s = next;
        } else if (t->kind() == TypeInfo::Kind::NodeRef || t->kind() == TypeInfo::Kind::ComponentRef ||
                   t->kind() == TypeInfo::Kind::AssetRef) {
            error = "the reference is none";
            return false;
        } else {
            error = fmt::format("a value has no part {}", seg);
            return false;
        }
    }

    // A node: a component by class name, or a node property.
    if (s.object && !s.self) {
        Node* n = s.node;
        // Components are tried first, so a component class that shares its name with a node
        // property hides that property.
        if (Object* comp = findComponentOn(*n, seg, [](Behaviour*) { return true; })) {
            enter(s, comp);
            return true;
        }
        bool ok = false;
        Json v = nodeProperty(*n, seg, ok);
        if (!ok) {
            error = fmt::format("node \"{}\" has no {} component or property", n->name(), seg);
            return false;
        }
        // The value is copied here, so a node property reads as it was when resolved; a field or
        // list element is read afresh by read(). `node` stays set because write() needs it.
        s.pseudo = v;
        s.pseudoName = seg;
        return true;
    }

    // A component, asset or record: its node, or a field.
    if (seg == "node" && s.node && s.object) {
        enter(s, s.node);
        return true;
    }
    if (!s.info) {
        error = fmt::format("nothing to read {} from", seg);
        return false;
    }
    const FieldInfo* f = s.info->field(seg);
    if (!f) {
        error = fmt::format("{} has no field {}", s.info->name, seg);
        return false;
    }
    Selection next;
    next.node = s.node;
    next.field = f;
    next.owner = s.self;
    s = next;
    return true;
}

bool Selector::write(const Selection& s, const Json& value, std::string& error) const {
    DecodeContext ctx;
    ctx.file = "script";
    if (s.field) {
        if (!s.field->write(s.owner, value, ctx)) {
            error = ctx.error();
            return false;
        }
        return true;
    }
    if (s.ptr && s.type) {
        if (!s.type->decode(s.ptr, value, ctx)) {
            error = ctx.error();
            return false;
        }
        return true;
    }
    if (!s.pseudoName.empty() && s.node) {
        Node* n = s.node;
        Vector3 v;
        // The active flag comes first because it takes a boolean; everything past it is decoded as
        // a vector before the name is looked at.
        if (s.pseudoName == "active" || s.pseudoName == "activeSelf") {
            if (!value.is_boolean()) {
                error = "active takes true or false";
                return false;
            }
            n->setActive(value.get<bool>());
            return true;
        }
        if (!decodeValue(v, value, ctx)) {
            error = ctx.error();
            return false;
        }
        // `pseudo` is only a copy, so the change has to go through the node's own setters.
        if (s.pseudoName == "position")
            n->setPosition(v);
        else if (s.pseudoName == "localPosition")
            n->setLocalPosition(v);
        else if (s.pseudoName == "eulerAngles")
            n->setEulerAngles(v);
        else if (s.pseudoName == "localEulerAngles")
            n->setLocalEulerAngles(v);
        else if (s.pseudoName == "localScale")
            n->setLocalScale(v);
        else {
            error = s.pseudoName + " cannot be set";
            return false;
        }
        return true;
    }
    error = "only fields and node properties can be set";
    return false;
}

bool compareValues(const Json& lhs, const std::string& op, const Json& rhs) {
    auto numeric = [](const Json& j) { return j.is_number() || j.is_boolean(); };
    if (lhs.is_number() && rhs.is_number()) {
        double a = lhs.get<double>(), b = rhs.get<double>();
        // The tolerance grows with the larger magnitude but never drops below 1e-4: at 1000 it is
        // 0.1, so 1000.05 equals 1000. The strict operators also exclude near-equal numbers, so
        // 0.99995 < 1 is false.
        double tol = 1e-4 * std::max({1.0, std::abs(a), std::abs(b)});
        bool eq = std::abs(a - b) <= tol;
        if (op == "==") return eq;
        if (op == "!=") return !eq;
        if (op == "<") return a < b && !eq;
        if (op == "<=") return a < b || eq;
        if (op == ">") return a > b && !eq;
        if (op == ">=") return a > b || eq;
        return false;
    }
    // Elements are compared one by one to give each number the tolerance. Arrays of different
    // lengths fall through to the exact comparison and are unequal.
    if (lhs.is_array() && rhs.is_array() && lhs.size() == rhs.size() && (op == "==" || op == "!=")) {
        bool eq = true;
        for (size_t i = 0; i < lhs.size(); ++i)
            eq = eq && compareValues(lhs[i], "==", rhs[i]);
        return op == "==" ? eq : !eq;
    }
    if (op == "==") return lhs == rhs && (numeric(lhs) == numeric(rhs));
    if (op == "!=") return lhs != rhs;
    // Strings are ordered by character, so "10" < "9" holds. An ordering between other kinds, or
    // an unknown operator, is false.
    if (lhs.is_string() && rhs.is_string()) {
        auto a = lhs.get<std::string>(), b = rhs.get<std::string>();
        if (op == "<") return a < b;
        if (op == "<=") return a <= b;
        if (op == ">") return a > b;
        if (op == ">=") return a >= b;
    }
    return false;
}

} // namespace candy
