/*
 * Holds the process-wide table of classes and enumerations, with the look-ups, field access and
 * record conversion built on it. byName_ owns each ClassInfo, while byType_ and the base links are
 * plain pointers to the same objects, so entries stay in place once made. Look-ups by member name
 * climb from a class through its bases; whole-record work goes the other way, bases first, and
 * leaves it to FieldInfo to tell stored fields from properties.
 */
#include "engine/scene/ClassRegistry.hpp"

#include <algorithm>

namespace candy {

Json FieldInfo::read(const void* obj) const {
    if (get) return get(obj);
    return type->encode(access(const_cast<void*>(obj)));
}

bool FieldInfo::write(void* obj, const Json& value, DecodeContext& ctx) const {
    // A property goes through its setter, which may refuse the value; a stored field is decoded
    // straight into the object's memory.
    if (set) return set(obj, value, ctx);
    return type->decode(access(obj), value, ctx);
}

void FieldInfo::copy(void* dst, const void* src, const Remap& remap) const {
    // `access` is null for properties, which copy through their getter and setter instead. A field
    // with neither is left as `dst` has it.
    if (access)
        type->copy(access(dst), access(const_cast<void*>(src)), remap);
    else if (copyValue)
        copyValue(dst, src, remap);
}

const FieldInfo* ClassInfo::field(std::string_view n) const {
    // The nearest class wins, so a field hides one of the same name in a base. The result points
    // into the `fields` vector, so adding fields to that class later can invalidate it.
    for (const ClassInfo* c = this; c; c = c->base)
        for (auto& f : c->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* ClassInfo::op(std::string_view n) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (auto& o : c->ops)
            if (o.name == n) return &o;
    return nullptr;
}

std::vector<const FieldInfo*> ClassInfo::allFields() const {
    std::vector<const FieldInfo*> out;
    if (base) out = base->allFields();
    for (auto& f : fields)
        out.push_back(&f);
    return out;
}

bool ClassInfo::isA(const ClassInfo* other) const {
    for (const ClassInfo* c = this; c; c = c->base)
        if (c == other) return true;
    return false;
}

ClassRegistry::ClassRegistry() {
    // Every component has "enabled"; it is a property so that setting it runs the handlers.
    ClassInfo& b = make("Behaviour", typeid(Behaviour));
    // Binds through the local reference, not instance(): the static registry is still being
    // constructed here, and asking for it again would re-enter its initialisation.
    ClassBuilder<Behaviour> builder(b);
    builder.property<bool>(
        "enabled", [](const Behaviour& c) { return c.enabled(); },
        [](Behaviour& c, const bool& on) {
            c.setEnabled(on);
            return std::string();
        });
    // add() gives this as the base of a component that has none yet; the component's bind can then
    // replace it through inherits, provided that base is already registered.
    behaviourInfo_ = &b;
}

ClassRegistry& ClassRegistry::instance() {
    static ClassRegistry registry;
    return registry;
}

ClassInfo& ClassRegistry::make(std::string name, std::type_index type) {
    auto it = byName_.find(name);
    if (it != byName_.end()) {
        // Registering twice keeps the first registration: start-up registration is idempotent.
        return *it->second;
    }
    auto info = std::make_unique<ClassInfo>();
    info->name = name;
    info->type = type;
    info->typeId = TypeIds::of(type);
    // Taken before `info` is moved into the map; the object itself stays on the heap at the same
    // address, so this reference and the byType_ pointer remain valid.
    ClassInfo& ref = *info;
    byType_[type] = &ref;
    TypeIds::fileRegistered(ref.typeId, &ref);
    byName_.emplace(std::move(name), std::move(info));
    return ref;
}

const ClassInfo* ClassRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ClassInfo* ClassRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const EnumInfo* ClassRegistry::findEnum(std::type_index type) const {
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : it->second.get();
}

const EnumInfo* ClassRegistry::findEnum(std::string_view name) const {
    for (auto& [t, e] : enums_)
        if (e->name == name) return e.get();
    return nullptr;
}

std::vector<const ClassInfo*> ClassRegistry::all() const {
    std::vector<const ClassInfo*> out;
    for (auto& [n, c] : byName_)
        out.push_back(c.get());
    return out;
}

std::vector<const EnumInfo*> ClassRegistry::allEnums() const {
    std::vector<const EnumInfo*> out;
    for (auto& [t, e] : enums_)
        out.push_back(e.get());
    // The map is ordered by type_index, which may vary between builds, so sorting by name gives a
    // stable list.
    std::sort(out.begin(), out.end(), [](const EnumInfo* a, const EnumInfo* b) { return a->name < b->name; });
    return out;
}

std::unique_ptr<Behaviour> ClassRegistry::createComponent(const ClassInfo& info) const {
    if (!info.createComponent) return nullptr;
    auto b = info.createComponent();
    // The class is set before the component reaches a node, since attaching to an active node runs
    // its handlers at once.
    setClassOf(*b, info);
    return b;
}

Behaviour* ClassRegistry::addComponent(Node& node, const ClassInfo& info) const {
    auto b = createComponent(info);
    if (!b) return nullptr;
    return node.addComponent(std::move(b), info.handlerMask, info.executionOrder);
}

// ---- records ----

bool decodeRecord(const ClassInfo& info, void* dst, const Json& j, DecodeContext& ctx) {
    if (!j.is_object()) return ctx.fail("a " + info.name + " object", j);
    // Only the keys present are written, so fields left out keep what `dst` already held. The
    // first bad key stops the loop, and fields written before it stay changed.
    for (auto& [key, value] : j.items()) {
        const FieldInfo* f = info.field(key);
        DecodeContext::Scope s(ctx, key);
        if (!f) return ctx.failMessage("unknown field of " + info.name);
        if (!f->write(dst, value, ctx)) return false;
    }
    return true;
}

Json encodeRecord(const ClassInfo& info, const void* src) {
    Json o = Json::object();
    info.forEachField([&](const FieldInfo& f) { o[f.name] = f.read(src); });
    return o;
}

void copyRecord(const ClassInfo& info, void* dst, const void* src, const Remap& remap) {
    info.forEachField([&](const FieldInfo& f) { f.copy(dst, src, remap); });
}

} // namespace candy
