/*
 * Turns the class registry into one JSON object of classes, enumerations and scene keys. Each
 * class lists only the fields and operations it declares itself, so a reader follows `base` by
 * name to gather the inherited ones. Defaults come from building a throwaway object in defaultsOf
 * and reading its fields back through the registry. All three lists come out in name order, so
 * dumps of the same registry can be compared directly.
 */
#include "engine/scene/ClassDump.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"

namespace candy {

namespace {

const char* kindName(ClassInfo::Kind kind) {
    switch (kind) {
    case ClassInfo::Kind::Component:
        return "component";
    case ClassInfo::Kind::Asset:
        return "asset";
    case ClassInfo::Kind::Record:
        return "record";
    }
    return "?";
}

// The values of a fresh object of the class by field name, or null where none can be made
// (an abstract component, a record).
Json defaultsOf(World& world, const ClassInfo& info) {
    Json values = Json::object();
    auto read = [&](const void* self) {
        // Base fields are visited first, so where a class reuses a base's field name its own value
        // overwrites the base's, the same one that ClassInfo::field would find.
        info.forEachField([&](const FieldInfo& f) { values[f.name] = f.read(self); });
    };
    switch (info.kind) {
    case ClassInfo::Kind::Component: {
        if (!info.createComponent) return nullptr;
        auto node = world.createDetachedNode("Node");
        Behaviour* b = ClassRegistry::instance().addComponent(*node, info);
        if (!b) return nullptr;
        // Field accessors cast a bare void* straight to the class, so they need the pointer that
        // fromObject gives; the address of the Behaviour part may differ from it.
        read(info.fromObject(b));
        return values;
    }
    case ClassInfo::Kind::Asset: {
        if (!info.createAsset) return nullptr;
        std::unique_ptr<Asset> asset = info.createAsset();
        ClassRegistry::setClassOf(*asset, info);
        read(info.fromObject(asset.get()));
        return values;
    }
    case ClassInfo::Kind::Record:
        // Some records are views over a running world's services: nothing to read without one.
        return nullptr;
    }
    return nullptr;
}

} // namespace

Json describeClassRegistry(World& world) {
    const ClassRegistry& registry = ClassRegistry::instance();
    Json classes = Json::array();
    for (const ClassInfo* info : registry.all()) {
        const Json defaults = defaultsOf(world, *info);
        Json c = {{"name", info->name}, {"kind", kindName(info->kind)}};
        c["base"] = info->base ? Json(info->base->name) : Json();
        c["abstract"] = info->kind == ClassInfo::Kind::Component && !info->createComponent;
        Json fields = Json::array();
        for (const FieldInfo& f : info->fields) {
            Json field = {{"name", f.name}, {"type", f.type->typeName()}, {"expects", f.type->describe()}};
            // For records and abstract components `defaults` is null rather than an object, and
            // each of their fields then gets a null default.
            field["default"] = defaults.is_object() && defaults.contains(f.name) ? defaults[f.name] : Json();
            fields.push_back(std::move(field));
        }
        c["fields"] = std::move(fields);
        Json ops = Json::array();
        for (const OpInfo& o : info->ops) {
            Json args = Json::array();
            for (size_t i = 0; i < o.argTypes.size(); ++i) {
                // Names may be fewer than types: two arguments with argNames {"cand"} are listed
                // as "cand" and "arg1".
                const std::string name = i < o.argNames.size() ? o.argNames[i] : "arg" + std::to_string(i);
                args.push_back({{"name", name}, {"type", o.argTypes[i]->typeName()}});
            }
            ops.push_back({{"name", o.name}, {"args", std::move(args)}});
        }
        c["operations"] = std::move(ops);
        classes.push_back(std::move(c));
    }
    Json enums = Json::array();
    for (const EnumInfo* e : registry.allEnums()) {
        Json members = Json::array();
        for (auto& [name, value] : e->members)
            members.push_back(name);
        enums.push_back({{"name", e->name}, {"members", std::move(members)}});
    }
    Json keys = Json::array();
    for (auto& [key, handler] : registry.sceneKeys())
        keys.push_back(key);
    return {{"classes", std::move(classes)}, {"enums", std::move(enums)}, {"sceneKeys", std::move(keys)}};
}

} // namespace candy
