/*
 * Decodes lists of actions from JSON and runs them; each action either calls an operation on a
 * target or sets one of its fields. Decoding resolves targets, checks names and values so that
 * mistakes are reported at load, and then tries to compile each call into a ready function. run
 * uses the compiled form while the target and the referenced objects live, and otherwise goes
 * through callOperation or setField, which look everything up again and report errors. Copying a
 * list points its references at the new objects and compiles it again.
 */
#include "engine/scene/ActionList.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"

#include <fmt/format.h>

namespace candy {

// Runs an operation by name. Nodes are handled first, with SetActive built in, while other objects
// go through their registered class. Returns false with the reason in `ctx`.
bool callOperation(Object& target, std::string_view op, const std::vector<Json>& args, DecodeContext& ctx,
                   Json& result) {
    // Callers see null when the operation fails or returns nothing.
    result = nullptr;
    if (auto* node = dynamic_cast<Node*>(&target)) {
        if (op == "SetActive") {
            if (args.size() != 1 || !args[0].is_boolean())
                return ctx.failMessage("SetActive takes one argument, true or false");
            node->setActive(args[0].get<bool>());
            return true;
        }
        return ctx.failMessage(fmt::format("a node has no operation \"{}\" (only SetActive)", op));
    }
    const ClassInfo* info = target.classInfo();
    if (!info) return ctx.failMessage("the target's class is not registered");
    const OpInfo* o = info->op(op);
    if (!o) return ctx.failMessage(fmt::format("{} has no operation \"{}\"", info->name, op));
    // Operations take an untyped pointer to their own class, whose address may differ from that of
    // the Object base, so the class must do the conversion itself.
    void* self = info->fromObject ? info->fromObject(&target) : nullptr;
    if (!self) return ctx.failMessage("the target is not a " + info->name);
    return o->call(self, args, ctx, result);
}

// Writes a registered field by name, with the same lookup and pointer conversion as callOperation.
// The field's own type decodes the value.
bool setField(Object& target, std::string_view field, const Json& value, DecodeContext& ctx) {
    if (dynamic_cast<Node*>(&target)) return ctx.failMessage("a node has no fields to set; name a component");
    const ClassInfo* info = target.classInfo();
    if (!info) return ctx.failMessage("the target's class is not registered");
    const FieldInfo* f = info->field(field);
    if (!f) return ctx.failMessage(fmt::format("{} has no field \"{}\"", info->name, field));
    void* self = info->fromObject ? info->fromObject(&target) : nullptr;
    if (!self) return ctx.failMessage("the target is not a " + info->name);
    return f->write(self, value, ctx);
}

namespace {

// Ids are looked up among the references stored at load, as the file's own names are no longer at
// hand. The resolver holds `c` by reference, so the context must not outlive the call.
DecodeContext runContext(const ActionCall& c) {
    DecodeContext ctx;
    ctx.file = c.where;
    ctx.resolveId = [&c](std::string_view id) -> Object* {
        for (auto& [name, ref] : c.refs)
            if (name == id) return ref.get();
        return nullptr;
    };
    return ctx;
}

// A compiled call may hold its arguments already decoded, so one dead reference sends run down the
// slow path, which decodes them again. A call without references passes.
bool referencesLive(const ActionCall& c) {
    for (auto& [name, ref] : c.refs)
        if (!ref) return false;
    return true;
}

} // namespace

// Prepares the fast path. Failure is not an error: `compiled` stays false and run does the lookup
// by name, which reports what is wrong.
void compileCall(ActionCall& c) {
    // Cleared first because copy compiles a call that still carries the original's pointers.
    c.compiled = false;
    c.self = nullptr;
    c.invoke = nullptr;
    Object* target = c.target.get();
    if (!target) return;
    if (!c.set.empty()) {
        const ClassInfo* info = target->classInfo();
        const FieldInfo* f = info ? info->field(c.set) : nullptr;
        void* self = f && info->fromObject ? info->fromObject(target) : nullptr;
        if (!self) return;
        // Captured by value, so the function doesn't depend on this ActionCall, which may be moved
        // or copied later.
        Json value = c.value;
        c.invoke = std::make_shared<const std::function<void(void*)>>([f, value](void* obj) {
            // An empty context is enough, because decodeSet lets through only plain values that
            // need no ids resolved, and has already checked them.
            DecodeContext ctx;
            f->write(obj, value, ctx);
        });
        c.self = self;
        c.compiled = true;
        return;
    }
    if (dynamic_cast<Node*>(target)) {
        if (c.call != "SetActive" || c.args.size() != 1 || !c.args[0].is_boolean()) return;
        // `invoke` stays null here, which is how run recognises a compiled node call.
        c.nodeActive = c.args[0].get<bool>();
        c.compiled = true;
        return;
    }
    const ClassInfo* info = target->classInfo();
    const OpInfo* op = info ? info->op(c.call) : nullptr;
    void* self = op && op->bind && info->fromObject ? info->fromObject(target) : nullptr;
    if (!self) return;
    DecodeContext ctx = runContext(c);
    OpInfo::Bound bound;
    // The arguments are decoded once here instead of on every run.
    if (!op->bind(c.args, ctx, bound)) return;
    // Shared and const, so copying a call doesn't copy the bound arguments.
    c.invoke = std::make_shared<const OpInfo::Bound>(std::move(bound));
    c.self = self;
    c.compiled = true;
}

// Runs the calls in order. One that fails is logged and the rest still run.
void ActionList::run(World& world) const {
    for (const ActionCall& c : calls) {
        Object* target = c.target.get();
        if (!target) {
            world.log().error(fmt::format("{}: the target of \"{}\" no longer exists; call skipped", c.where,
                                          c.set.empty() ? c.call : c.set));
            continue;
        }
        if (c.compiled && referencesLive(c)) {
            // The local copy keeps the function alive even if the call it makes replaces this
            // action.
            if (auto invoke = c.invoke)
                (*invoke)(c.self);
            else
                static_cast<Node*>(target)->setActive(c.nodeActive);
            continue;
        }
        // Slow path, for calls that couldn't be compiled or have lost a reference.
        DecodeContext ctx = runContext(c);
        Json result;
        if (!c.set.empty()) {
            if (!setField(*target, c.set, c.value, ctx)) world.log().error(ctx.error());
            continue;
        }
        if (!callOperation(*target, c.call, c.args, ctx, result)) world.log().error(ctx.error());
    }
}

namespace {

class ActionListType final : public TypeInfo {
  public:
    Kind kind() const override { return Kind::List; }
    std::string typeName() const override { return "actions"; }
    std::string describe() const override {
        return "a list of calls {\"target\": \"#id/Class\", \"call\": \"operation\", \"args\": [...]}";
    }

    // Refuses keys other than target, `a` and `b`, then decodes the target.
    bool keysAndTarget(ActionCall& out, const Json& j, const char* a, const char* b, const char* what,
                       DecodeContext& ctx) const {
        // Refusing unknown keys turns a misspelt "arg" into an error at load instead of a call
        // that silently lacks its arguments.
        for (auto& [key, v] : j.items()) {
            if (key != "target" && key != a && key != b) {
                DecodeContext::Scope s(ctx, key);
                return ctx.failMessage(
                    fmt::format("unknown key of {} (expected target, {}, {})", what, a, b));
            }
        }
        DecodeContext::Scope s(ctx, "target");
        if (!j.contains("target")) return ctx.failMessage("missing");
        return decodeTarget(out.target, j["target"], ctx);
    }

    bool decodeCall(ActionCall& out, const Json& j, DecodeContext& ctx) const {
        if (!j.is_object()) return ctx.fail("a call {\"target\", \"call\", \"args\"}", j);
        // "set" decides the form, so an entry with both "set" and "call" is refused there, with
        // "call" as an unknown key.
        if (j.contains("set")) return decodeSet(out, j, ctx);
        if (!keysAndTarget(out, j, "call", "args", "a call", ctx)) return false;
        {
            DecodeContext::Scope s(ctx, "call");
            if (!j.contains("call") || !j["call"].is_string())
                return ctx.fail("an operation name", j.value("call", Json()));
            out.call = j["call"].get<std::string>();
        }
        DecodeContext::Scope s(ctx, "args");
        // "args" may be left out, which means no arguments.
        Json args = j.value("args", Json::array());
        if (!args.is_array()) return ctx.fail("a list of arguments", args);
        out.args.assign(args.begin(), args.end());
        for (auto& a : out.args) {
            // Notes the objects that arguments name, so run can tell when one is gone.
            // "#door/Lamp" is stored under "door", the part before the slash. Text that matches no
            // id adds no reference and stays an ordinary argument.
            if (a.is_string() && a.get<std::string>().size() > 1 && a.get<std::string>()[0] == '#') {
                std::string id = a.get<std::string>().substr(1);
                std::string base = id.substr(0, id.find('/'));
                if (Object* o = ctx.resolveId ? ctx.resolveId(base) : nullptr)
                    out.refs.emplace_back(base, Ref<Object>(o));
            }
        }
        out.where = ctx.file + ": " + ctx.path();
        // Checked before compiling because compileCall gives no reason when it fails.
        if (!checkCall(out, ctx)) return false;
        compileCall(out);
        return true;
    }

    // {"target": "#id/Class", "set": "field", "value": v}: the field must be registered and take v.
    bool decodeSet(ActionCall& out, const Json& j, DecodeContext& ctx) const {
        if (!keysAndTarget(out, j, "set", "value", "a field setting", ctx)) return false;
        if (dynamic_cast<Node*>(out.target.get())) {
            DecodeContext::Scope s(ctx, "target");
            return ctx.failMessage("a field setting needs a component target \"#id/ClassName\"");
        }
        // The target is set at this point, since keysAndTarget fails when it can't be resolved.
        const ClassInfo* info = out.target->classInfo();
        const FieldInfo* f = nullptr;
        {
            DecodeContext::Scope s(ctx, "set");
            if (!j["set"].is_string()) return ctx.fail("a field name", j["set"]);
            out.set = j["set"].get<std::string>();
            f = info ? info->field(out.set) : nullptr;
            if (!f)
                return ctx.failMessage(
                    fmt::format("{} has no field \"{}\"", info ? info->name : "target", out.set));
        }
        {
            DecodeContext::Scope s(ctx, "value");
            if (!j.contains("value")) return ctx.failMessage("missing");
            out.value = j["value"];
            using K = TypeInfo::Kind;
            K k = f->type->kind();
            // Only kinds that stand on their own are allowed, as the compiled write has no way to
            // resolve ids.
            if (k != K::Bool && k != K::Int && k != K::Float && k != K::String && k != K::Enum &&
                k != K::Vector2 && k != K::Vector3 && k != K::Color)
                return ctx.failMessage(
                    fmt::format("{}.{} is not a plain value that an action may set", info->name, out.set));
            if (!f->type->check(out.value, ctx)) return false;
        }
        out.where = ctx.file + ": " + ctx.path();
        compileCall(out);
        return true;
    }

    // Splits at the first slash: "#door/Lamp" finds the object "door" and then its Lamp component,
    // while "#door" gives the object itself. A class name works only when the id belongs to a
    // node.
    bool decodeTarget(Ref<Object>& out, const Json& j, DecodeContext& ctx) const {
        if (!j.is_string() || j.get<std::string>().size() < 2 || j.get<std::string>()[0] != '#')
            return ctx.fail("a target \"#id\" or \"#id/ClassName\"", j);
        std::string ref = j.get<std::string>().substr(1);
        std::string cls;
        if (size_t slash = ref.find('/'); slash != std::string::npos) {
            cls = ref.substr(slash + 1);
            ref = ref.substr(0, slash);
        }
        Object* named = ctx.resolveId ? ctx.resolveId(ref) : nullptr;
        if (!named) return ctx.failMessage(fmt::format("no object with id \"{}\" in this file", ref));
        if (cls.empty()) {
            out = Ref<Object>(named);
            return true;
        }
        auto* node = dynamic_cast<Node*>(named);
        Object* comp = node ? findComponentOn(*node, cls, [](Behaviour*) { return true; }) : nullptr;
        if (!comp) return ctx.failMessage(fmt::format("\"{}\" has no {} component", ref, cls));
        out = Ref<Object>(comp);
        return true;
    }

    // Checks at load that the operation exists and takes these arguments.
    bool checkCall(const ActionCall& c, DecodeContext& ctx) const {
        Object* t = c.target.get();
        if (dynamic_cast<Node*>(t)) {
            if (c.call != "SetActive") return ctx.failMessage("a node target only takes SetActive");
            if (c.args.size() != 1 || !c.args[0].is_boolean())
                return ctx.fail("[true] or [false]", Json(c.args));
            return true;
        }
        const ClassInfo* info = t ? t->classInfo() : nullptr;
        const OpInfo* op = info ? info->op(c.call) : nullptr;
        if (!op)
            return ctx.failMessage(
                fmt::format("{} has no operation \"{}\"", info ? info->name : "target", c.call));
        // Must come before the loop, which indexes argTypes by the position of each argument.
        if (op->argTypes.size() != c.args.size())
            return ctx.failMessage(fmt::format("{}.{} takes {} argument(s), got {}", info->name, c.call,
                                               op->argTypes.size(), c.args.size()));
        for (size_t i = 0; i < c.args.size(); ++i) {
            DecodeContext::Scope s(ctx, "[" + std::to_string(i) + "]");
            if (!op->argTypes[i]->check(c.args[i], ctx)) return false;
        }
        return true;
    }

    bool decode(void* dst, const Json& j, DecodeContext& ctx) const override {
        if (!j.is_array()) return ctx.fail(describe(), j);
        // Filled on the side and moved into place at the end, so a failed decode leaves the
        // destination as it was.
        ActionList list;
        for (size_t i = 0; i < j.size(); ++i) {
            DecodeContext::Scope s(ctx, "[" + std::to_string(i) + "]");
            ActionCall c;
            if (!decodeCall(c, j[i], ctx)) return false;
            list.calls.push_back(std::move(c));
        }
        *static_cast<ActionList*>(dst) = std::move(list);
        return true;
    }

    // Writes the same two forms that decode reads. Compiled functions and references are left out,
    // since decoding builds them again.
    Json encode(const void* src) const override {
        Json a = Json::array();
        for (auto& c : static_cast<const ActionList*>(src)->calls)
            if (c.set.empty())
                a.push_back({{"target", describeObject(c.target.get())}, {"call", c.call}, {"args", c.args}});
            else
                a.push_back({{"target", describeObject(c.target.get())}, {"set", c.set}, {"value", c.value}});
        return a;
    }

    // After the plain copy, calls still point at the original's objects, so the target and each
    // reference go through `remap`. Ones already dead are left alone.
    void copy(void* dst, const void* src, const Remap& remap) const override {
        auto& d = *static_cast<ActionList*>(dst);
        d = *static_cast<const ActionList*>(src);
        for (auto& c : d.calls) {
            if (Object* o = c.target.get()) c.target = Ref<Object>(remap(o));
            for (auto& [id, r] : c.refs)
                if (Object* o = r.get()) r = Ref<Object>(remap(o));
            // Without this the copy would go on acting on the original's object through the old
            // `self` pointer.
            compileCall(c);
        }
    }

    // Does a full decode into a temporary list, so check and decode accept exactly the same input.
    bool check(const Json& j, DecodeContext& ctx) const override {
        ActionList tmp;
        return decode(&tmp, j, ctx);
    }
};

} // namespace

// One shared instance is enough, as the type holds no state; it is created on first use.
const TypeInfo& TypeOf<ActionList>::get() {
    static const ActionListType t;
    return t;
}

} // namespace candy
