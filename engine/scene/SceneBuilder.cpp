/*
 * Builds a scene, or one prefab, from its JSON document in two stages. prepare checks the layout,
 * creates the nodes, components and assets, and queues the remaining work as Pending steps sorted
 * into phases. buildSome then runs these steps a few at a time: field values, instance copies,
 * removals and overrides. The id table and the decode context are shared by both stages, so any
 * step can resolve a reference to an object declared anywhere in the file. The first error stops
 * the build, and take hands over the result at the end.
 */
#include "engine/scene/SceneBuilder.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/AssetStore.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/NodeCopy.hpp"
#include "engine/scene/Prefabs.hpp"
#include "engine/scene/SceneKeys.hpp"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fmt/format.h>

namespace candy {

namespace {

// prepareNode reads the values by their position in this list, so a key that is added or moved
// here needs the same change there.
const char* const kNodeKeys[] = {"id",         "name",     "tag",      "active", "transform",
                                 "components", "children", "instance", "set",    "remove"};

// "PATH.LIST[i]" ("LIST[i]" at the top), the path of a list's element.
std::string elementPath(std::string_view path, std::string_view list, size_t i) {
    // The largest 64-bit index has 20 digits, so 24 characters are enough. The 3 extra characters
    // reserved below are the dot and the two brackets: "nodes[0]", "children" and 2 give
    // "nodes[0].children[2]".
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, i).ptr;
    std::string p;
    p.reserve(path.size() + list.size() + static_cast<size_t>(end - digits) + 3);
    if (!path.empty()) p.append(path).append(".");
    p.append(list).append("[").append(digits, end).append("]");
    return p;
}

bool oneOf(const std::string& key, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (key == k) return true;
    return false;
}

} // namespace

SceneBuilder::SceneBuilder(World& world, std::string file, std::string assetRoot)
    : world_(world), file_(std::move(file)), assetRoot_(std::move(assetRoot)) {
    ctx_.file = file_;
    // An id declared in this file wins over a dotted lookup. Otherwise the id is split at its
    // first dot: "lamp.cap.screw" looks up the node "lamp" here and asks the prefab library for
    // "cap.screw", which it stores as one dotted id. The result is null when the first part is not
    // a node, no library is in use yet, or the object was removed from the instance.
    ctx_.resolveId = [this](std::string_view id) -> Object* {
        auto it = ids_.find(std::string(id));
        if (it != ids_.end()) return it->second;
        // "#instance.innerId": an object inside a prefab's copy.
        size_t dot = id.find('.');
        auto inst = dot == std::string_view::npos ? ids_.end() : ids_.find(std::string(id.substr(0, dot)));
        auto* node = inst == ids_.end() || !prefabs_ ? nullptr : dynamic_cast<Node*>(inst->second);
        Object* inside = node ? prefabs_->inside(*node, id.substr(dot + 1)) : nullptr;
        return inside && wasRemoved(*inside) ? nullptr : inside;
    };
}

SceneBuilder::~SceneBuilder() = default;

BuiltScene SceneBuilder::take() {
    // Only a library made by this builder gives up its nodes here. A builder working for a prefab
    // uses a library owned elsewhere, and the prefab originals stay with that owner.
    if (ownPrefabs_)
        for (auto& n : ownPrefabs_->takeNodes())
            built_.templates.push_back(std::move(n));
    return std::move(built_);
}

void SceneBuilder::usePrefabs(PrefabLibrary& library, std::vector<std::string> chain) {
    // Only a pointer is kept, so the library must outlive its use here. Call this before the first
    // prefab instance is built, or prefabs() will already have made a separate library.
    prefabs_ = &library;
    prefabChain_ = std::move(chain);
}

PrefabLibrary& SceneBuilder::prefabs() {
    if (!prefabs_) {
        // Prefab names are relative to the folder of the scene file: for "levels/a.json" the
        // folder is "levels", and "prefabs/x.json" is read from "levels/prefabs/x.json". A file
        // name without a folder gives ".".
        std::string dir = std::filesystem::path(file_).parent_path().string();
        ownPrefabs_ = std::make_unique<PrefabLibrary>(world_, dir.empty() ? "." : dir, assetRoot_);
        prefabs_ = ownPrefabs_.get();
    }
    return *prefabs_;
}

// The result is false each time, so that a caller can record the error and leave in one return
// statement.
bool SceneBuilder::failAt(const std::string& path, const std::string& message) {
    ctx_.push(path);
    ctx_.failMessage(message);
    ctx_.pop();
    return false;
}

bool SceneBuilder::failAt(const std::string& path, const std::string& expected, const Json& got) {
    ctx_.push(path);
    ctx_.fail(expected, got);
    ctx_.pop();
    return false;
}

// A repeated id would point references at whichever object came last: refused, naming both.
bool SceneBuilder::claimId(const std::string& id, const std::string& path) {
    // Assets, templates, scene nodes and their children share this one set of ids. emplace leaves
    // an existing entry alone, so it->second is still the path of the first owner.
    auto [it, fresh] = idPaths_.emplace(id, path);
    if (fresh) return true;
    return failAt(
        path + ".id",
        fmt::format("expected an id used once in this file, got \"{}\" again ({} has it)", id, it->second));
}

bool SceneBuilder::prepare(Json document) {
    return prepare(std::make_shared<const Json>(std::move(document)));
}

bool SceneBuilder::prepare(std::shared_ptr<const Json> document) {
    // The queued steps hold pointers into this document, so it has to stay alive and unchanged
    // until the last step has run.
    doc_ = std::move(document);
    const Json& doc = *doc_;
    if (!doc.is_object()) return failAt("", "a scene object {\"nodes\": [...]}", doc);
    for (auto& [key, v] : doc.items()) {
        if (oneOf(key, {"nodes", "templates", "assets"})) continue;
        if (key == kGeneratedKey) {
            if (!v.is_string()) return failAt(key, std::string(kGeneratedExpected), v);
            continue;
        }
        const SceneKeyHandler* handler = findSceneKey(key);
        if (!handler && !oneOf(key, {"name", "sky", "settings"}))
            return failAt(key,
                          "unknown key (expected nodes, templates, assets, name, sky, settings, generated)");
        // Checking the value here makes a bad setting fail during prepare, before any queued step
        // runs.
        if (handler && handler->check) {
            DecodeContext::Scope s(ctx_, key);
            if (!handler->check(v, ctx_)) return false;
        }
        built_.settings[key] = v;
    }

    if (doc.contains("assets")) {
        const Json& assets = doc["assets"];
        if (!assets.is_array()) return failAt("assets", "a list of assets", assets);
        for (size_t i = 0; i < assets.size(); ++i)
            if (!prepareAsset(assets[i], elementPath("", "assets", i))) return false;
    }
    // Templates first: instances in the scene copy them once their fields are set.
    for (const char* section : {"templates", "nodes"}) {
        if (!doc.contains(section)) continue;
        const Json& list = doc[section];
        if (!list.is_array()) return failAt(section, "a list of nodes", list);
        bool isTemplate = std::string_view(section) == "templates";
        for (size_t i = 0; i < list.size(); ++i) {
            auto node = world_.createDetachedNode("Node");
            if (!prepareNode(list[i], *node, elementPath("", section, i), isTemplate)) return false;
            (isTemplate ? built_.templates : built_.roots).push_back(std::move(node));
        }
    }
    // Templates are complete before instances copy them, and instances are complete before
    // the scene's own fields refer into them.
    auto phase = [](const Pending& p) {
        // The phases run in this order: 0 asset fields, 1 template fields, 2 instance copies, 3
        // removals and overrides, 4 fields of the scene's own components. Overrides need the
        // copied children and components to exist. A scene field such as "#lamp.bulb" resolves
        // only after phase 2 has recorded the copy, and must see what phase 3 removed.
        switch (p.kind) {
        case Pending::AssetFields:
            return 0;
        case Pending::Fields:
            return p.inTemplate ? 1 : 4;
        case Pending::Instance:
            return 2;
        case Pending::Removals:
        case Pending::Overrides:
            return 3;
        }
        return 4;
    };
    // The sort must be stable: the removals and overrides of a node share phase 3, and only their
    // order in the queue keeps the removals first. Within the other phases it keeps the order of
    // the document.
    std::stable_sort(work_.begin(), work_.end(),
                     [&](const Pending& a, const Pending& b) { return phase(a) < phase(b); });
    prepare_ok_ = true;
    return true;
}

bool SceneBuilder::prepareAsset(const Json& j, const std::string& path) {
    if (!j.is_object()) return failAt(path, "an asset {\"id\", \"class\", \"fields\"}", j);
    const Json *idValue = nullptr, *classValue = nullptr, *fields = nullptr;
    for (auto& [key, v] : j.get_ref<const Json::object_t&>()) {
        if (key == "id")
            idValue = &v;
        else if (key == "class")
            classValue = &v;
        else if (key == "fields")
            fields = &v;
        else
            return failAt(path + "." + key, "unknown key of an asset (expected id, class, fields)");
    }
    // A missing value is reported as JSON null, so one message serves both a missing and a
    // mistyped key.
    if (!idValue || !idValue->is_string())
        return failAt(path + ".id", "a text id", idValue ? *idValue : Json());
    if (!classValue || !classValue->is_string())
        return failAt(path + ".class", "an asset class name", classValue ? *classValue : Json());
    const std::string& id = idValue->get_ref<const std::string&>();
    const ClassInfo* info = ClassRegistry::instance().find(classValue->get_ref<const std::string&>());
    if (!info || info->kind != ClassInfo::Kind::Asset)
        return failAt(path + ".class", "a registered asset class", *classValue);
    if (!claimId(id, path)) return false;
    // Ids are unique only within one file, so the store's key includes the file: "wood" in
    // "levels/a.json" becomes "levels/a.json#wood".
    Asset* asset = world_.service<AssetStore>().obtain(file_ + "#" + id, *info, id);
    ids_[id] = asset;
    if (fields) work_.push_back({Pending::AssetFields, asset, fields, path + ".fields"});
    return true;
}

bool SceneBuilder::prepareNode(const Json& j, Node& node, const std::string& path, bool isTemplate,
                               size_t depth) {
    // Name, tag, active flag, id and transform are applied at once. Whatever may refer to other
    // objects, meaning component fields, instances and overrides, is queued until every id in the
    // file is known.
    if (!j.is_object()) return failAt(path, "a node object", j);
    // The limit bounds the recursion through "children", so a very deep document ends in an error
    // message instead of using up the stack.
    if (depth > kMaxNodeDepth)
        return failAt(
            path, fmt::format("nodes nested deeper than {} levels (children of children...)", kMaxNodeDepth));
    // The node's values by key, found in one pass over its keys (in kNodeKeys' order).
    const Json* values[std::size(kNodeKeys)] = {};
    for (auto& [key, v] : j.get_ref<const Json::object_t&>()) {
        size_t k = 0;
        // The position of the key is also its slot in values: "tag" stops at k = 2. Reaching the
        // end of the list means the key is unknown.
        while (k < std::size(kNodeKeys) && key != kNodeKeys[k])
            ++k;
        if (k == std::size(kNodeKeys))
            return failAt(
                path + "." + key,
                "unknown key of a node (expected id, name, tag, active, transform, components, children, "
                "instance, set, remove)");
        values[k] = &v;
    }
    // These indexes follow the order of kNodeKeys; a null pointer means that the node does not
    // have the key.
    const Json *idValue = values[0], *nameValue = values[1], *tagValue = values[2], *activeValue = values[3],
               *transform = values[4], *components = values[5], *children = values[6], *instance = values[7],
               *set = values[8], *remove = values[9];
    auto str = [&](const char* key, const Json* value, std::string& out) {
        if (!value) return true;
        if (!value->is_string()) return failAt(path + "." + key, "a text", *value);
        out = value->get_ref<const std::string&>();
        return true;
    };
    // The default name "Node" has a second role: when an instance is copied, it marks a node that
    // gave no name of its own.
    std::string id, name = "Node", tag = "Untagged";
    if (!str("id", idValue, id) || !str("name", nameValue, name) || !str("tag", tagValue, tag)) return false;
    node.setName(std::move(name));
    node.setTag(std::move(tag));
    if (activeValue) {
        if (!activeValue->is_boolean()) return failAt(path + ".active", "true or false", *activeValue);
        node.setActive(activeValue->get<bool>());
    }
    // An empty id counts as no id, so several nodes may have one without clashing.
    if (!id.empty()) {
        if (!claimId(id, path)) return false;
        ids_[id] = &node;
    }
    if (transform) {
        const Json& t = *transform;
        if (!t.is_object()) return failAt(path + ".transform", "{\"position\", \"rotation\", \"scale\"}", t);
        // Parts that are not given leave the node's current value alone, so {"position": ...}
        // changes neither rotation nor scale.
        for (auto& [key, v] : t.get_ref<const Json::object_t&>()) {
            DecodeContext::Scope s(ctx_, {path, ".transform.", key});
            Vector3 value;
            if (!oneOf(key, {"position", "rotation", "scale"}))
                return ctx_.failMessage("unknown key of a transform");
            if (!decodeValue(value, v, ctx_)) return false;
            if (key == "position") node.setLocalPosition(value);
            if (key == "rotation") node.setLocalEulerAngles(value);
            if (key == "scale") node.setLocalScale(value);
        }
    }
    if (instance) {
        // isTemplate is passed down to children, so this refuses an instance at any depth inside a
        // template, whether it names a template or a prefab file.
        if (isTemplate) return failAt(path + ".instance", "templates cannot be instances of other templates");
        // Only the copying waits. The instance's own components and children are attached below
        // during prepare, so they are already on the node when the template's are copied onto it.
        work_.push_back(
            {Pending::Instance, &node, instance, path + ".instance", &node, false, transform != nullptr});
        // Children are removed before the overrides, so that one naming a removed node is refused.
        if (remove) work_.push_back({Pending::Removals, &node, remove, path + ".remove", &node});
        if (set) work_.push_back({Pending::Overrides, &node, set, path + ".set", &node});
    } else if (set) {
        return failAt(path + ".set", "\"set\" needs an \"instance\"");
    } else if (remove) {
        return failAt(path + ".remove", "\"remove\" needs an \"instance\"");
    }
    if (components) {
        const Json& comps = *components;
        if (!comps.is_array()) return failAt(path + ".components", "a list of components", comps);
        for (size_t i = 0; i < comps.size(); ++i) {
            const Json& c = comps[i];
            std::string cp = elementPath(path, "components", i);
            if (!c.is_object()) return failAt(cp, "a component {\"class\", \"fields\"}", c);
            const Json *cls = nullptr, *fields = nullptr;
            for (auto& [key, v] : c.get_ref<const Json::object_t&>()) {
                if (key == "class")
                    cls = &v;
                else if (key == "fields")
                    fields = &v;
                else
                    return failAt(cp + "." + key, "unknown key of a component (expected class, fields)");
            }
            if (!cls || !cls->is_string())
                return failAt(cp + ".class", "a component class name", cls ? *cls : Json());
            const ClassInfo* info = ClassRegistry::instance().find(cls->get_ref<const std::string&>());
            if (!info || info->kind != ClassInfo::Kind::Component || !info->createComponent)
                return failAt(cp + ".class", "a registered component class", *cls);
            // The component is created now and its fields are filled later, so a reference may
            // point at a node that comes further down in the file.
            Behaviour* b = ClassRegistry::instance().addComponent(node, *info);
            // `fields` may be null here. The step is queued even so, because the class checks must
            // also run on a component that keeps its default values.
            work_.push_back({Pending::Fields, b, fields, std::move(cp), nullptr, isTemplate});
        }
    }
    if (children) {
        const Json& kids = *children;
        if (!kids.is_array()) return failAt(path + ".children", "a list of nodes", kids);
        for (size_t i = 0; i < kids.size(); ++i) {
            auto child = world_.createDetachedNode("Node");
            // release ends the unique_ptr's hold on the child, so it is attached to its parent at
            // once, before anything in its own preparation can fail.
            Node* raw = child.release();
            raw->setParent(&node, false);
            if (!prepareNode(kids[i], *raw, elementPath(path, "children", i), isTemplate, depth + 1))
                return false;
        }
    }
    return true;
}

// True means there is nothing left to run, which includes a failed build, so callers must also
// look at failed(). With 10 steps and a budget of 4, three calls reach 4, 8 and 10 steps and
// return false, false, true. The budget counts steps, not time: one instance step may build a
// whole prefab file.
bool SceneBuilder::buildSome(size_t budget) {
    if (failed()) return true;
    while (done_ < work_.size() && budget > 0) {
        // done_ stays on the step that failed, so progress() does not count it.
        if (!runPending(work_[done_])) return true;
        ++done_;
        --budget;
    }
    return done_ >= work_.size();
}

float SceneBuilder::progress() const {
    // A scene without queued work counts as complete, which also avoids dividing zero by zero.
    // After 3 of 12 steps the result is 0.25.
    if (work_.empty()) return 1.0f;
    return static_cast<float>(done_) / static_cast<float>(work_.size());
}

bool SceneBuilder::runPending(const Pending& p) {
    static const Json kNoFields = Json::object();
    // A step without JSON acts like an empty object: no field is written, but the checks below
    // still run.
    const Json& j = p.json ? *p.json : kNoFields;
    switch (p.kind) {
    case Pending::Fields:
    case Pending::AssetFields: {
        const ClassInfo* info = p.object->classInfo();
        // Component steps store the path of the component, while asset steps already end in
        // ".fields". Adding the suffix only for components gives
        // "nodes[0].components[1].fields.speed" for one and "assets[0].fields.size" for the other.
        const std::string_view fields = p.kind == Pending::Fields ? ".fields" : "";
        if (!j.is_object()) return failAt(p.path + std::string(fields), "an object of field values", j);
        // FieldInfo::write takes an untyped pointer, so the object is first converted by the
        // class's own fromObject.
        void* self = info->fromObject(p.object);
        for (auto& [key, value] : j.get_ref<const Json::object_t&>()) {
            DecodeContext::Scope s(ctx_, {p.path, fields, ".", key});
            const FieldInfo* f = info->field(key);
            if (!f) return ctx_.failMessage(fmt::format("{} has no field \"{}\"", info->name, key));
            if (!f->write(self, value, ctx_)) return false;
        }
        // Checks run after all the fields are written, so one may compare several of them whatever
        // their order in the file. The walk covers the base classes too, each check getting the
        // object as its own class sees it, or `self` if that class has no conversion. An empty
        // string means no problem.
        for (const ClassInfo* c = info; c; c = c->base) {
            for (auto& check : c->checks) {
                std::string problem = check(c->fromObject ? c->fromObject(p.object) : self);
                if (!problem.empty()) return failAt(p.path, info->name + ": " + problem);
            }
        }
        if (p.kind == Pending::AssetFields) {
            auto* asset = static_cast<Asset*>(p.object);
            // loaded comes after the fields and before validate, so that validate judges the asset
            // in its loaded state.
            asset->loaded(assetRoot_);
            DecodeContext::Scope s(ctx_, p.path);
            return asset->validate(ctx_);
        }
        return true;
    }
    case Pending::Instance: {
        DecodeContext::Scope s(ctx_, p.path);
        const bool prefab = PrefabLibrary::namesPrefab(j);
        Ref<Node> tpl;
        if (prefab) {
            // The first use of a prefab reads and builds its file inside this call. The chain
            // tells the library which prefabs are already under construction.
            tpl = Ref<Node>(prefabs().obtain(j, prefabChain_, ctx_));
            if (!tpl) return false;
        } else {
            if (!typeOf<Ref<Node>>().decode(&tpl, j, ctx_)) return false;
            bool isTemplate = false;
            // The reference may decode to any node of this file, so it is compared with the
            // top-level templates. A scene node, or a child inside a template, is refused.
            for (auto& t : built_.templates)
                isTemplate = isTemplate || t.get() == tpl.get();
            if (!isTemplate) return ctx_.fail("a reference to one of this file's templates", j);
        }
        // The instance keeps its own name, transform (if it gives one: a user-interface copy stays at
        // its anchors) and active flag; it takes the rest.
        std::string name = p.node->name();
        bool active = p.node->activeSelf();
        Vector3 pos = p.node->localPosition(), scl = p.node->localScale();
        Quaternion rot = p.node->localRotation();
        NodeCopier copier(world_.log());
        copier.copyInto(*tpl, *p.node);
        // For a template called "Lamp", an instance without a name becomes "Lamp" and one named
        // "Hall" stays "Hall". An instance explicitly named "Node" looks the same as an unnamed
        // one and also becomes "Lamp".
        p.node->setName(name == "Node" ? tpl->name() : name);
        p.node->setActive(active);
        // The pose is restored as a whole: an instance that gives only a position also gets back
        // the rotation and scale it had before the copy, not those of the template.
        if (p.ownTransform) {
            p.node->setLocalPosition(pos);
            p.node->setLocalRotation(rot);
            p.node->setLocalScale(scl);
        }
        // This comes last because it may take the map out of the copier. Copies of plain templates
        // are not recorded, so dotted ids reach only into prefab instances.
        if (prefab) prefabs().remember(*p.node, *tpl, copier);
        return true;
    }
    case Pending::Overrides:
        return applyOverrides(*p.node, j, p.path);
    case Pending::Removals:
        return removeChildren(*p.node, j, p.path);
    }
    return true;
}

// The node a relative path names inside an instance's copy: at least one child name, no empty
// names (a trailing or doubled "/"); null when there is none.
Node* SceneBuilder::nodeInside(Node& instance, std::string_view childPath) {
    if (childPath.empty() || childPath.front() == '/' || childPath.back() == '/' ||
        childPath.find("//") != std::string_view::npos)
        return nullptr;
    return instance.findChild(childPath);
}

bool SceneBuilder::wasRemoved(Object& object) const {
    auto* node = dynamic_cast<Node*>(&object);
    // A component counts as removed when its node is. An object that is neither a node nor a
    // component, such as an asset, is not affected by removals.
    if (!node)
        if (auto* b = dynamic_cast<Behaviour*>(&object)) node = &b->node();
    if (!node) return false;
    for (const Node* r : removed_)
        if (r == node || r->isAncestorOf(node)) return true;
    return false;
}

// Removed children are parked, inactive, under the scene's templates rather than deleted: the
// prefab's copy map and anything built so far may still point at them, and nothing parked there
// ever runs. References into them ("#instance.innerId") are refused from here on.
bool SceneBuilder::removeChildren(Node& node, const Json& remove, const std::string& path) {
    if (!remove.is_array()) return failAt(path, "a list of child paths [\"Child/Path\", ...]", remove);
    for (size_t i = 0; i < remove.size(); ++i) {
        DecodeContext::Scope s(ctx_, fmt::format("{}[{}]", path, i));
        if (!remove[i].is_string()) return ctx_.fail("a child path \"Child/Path\"", remove[i]);
        const std::string& childPath = remove[i].get_ref<const std::string&>();
        // Each path is looked up after the earlier ones have been moved away. With ["Body",
        // "Body/Arm"] the second entry no longer finds its parent and fails, while ["Body/Arm",
        // "Body"] works.
        Node* target = nodeInside(node, childPath);
        if (!target) return ctx_.failMessage(fmt::format("the instance has no child \"{}\"", childPath));
        // One holder, made at the first removal, serves all the instances of this builder. It goes
        // into built_.templates so that take hands it over with the templates.
        if (!parked_) {
            auto holder = world_.createDetachedNode("Removed");
            holder->setActive(false);
            parked_ = holder.get();
            built_.templates.push_back(std::move(holder));
        }
        target->setParent(parked_, false);
        removed_.push_back(target);
    }
    return true;
}

bool SceneBuilder::applyOverrides(Node& node, const Json& set, const std::string& path) {
    if (!set.is_object()) return failAt(path, "an object {\"Class.field\": value}", set);
    for (auto& [key, value] : set.get_ref<const Json::object_t&>()) {
        DecodeContext::Scope s(ctx_, {path, ".", key});
        // "[Child/Path/]active": the node's own flag.
        const size_t lastSlash = key.rfind('/');
        const std::string_view last = lastSlash == std::string::npos
                                          ? std::string_view(key)
                                          : std::string_view(key).substr(lastSlash + 1);
        // For "Body/Arm/active" the last part is "active" and the path is "Body/Arm". This case is
        // handled first because its key has no dot and would fail the test below.
        if (last == "active") {
            Node* target =
                lastSlash == std::string::npos ? &node : nodeInside(node, key.substr(0, lastSlash));
            if (!target)
                return ctx_.failMessage(
                    fmt::format("the instance has no child \"{}\"", key.substr(0, lastSlash)));
            if (!value.is_boolean()) return ctx_.fail("true or false", value);
            target->setActive(value.get<bool>());
            continue;
        }
        size_t dot = key.rfind('.');
        // The dot must come after the last slash, since a child's name may contain dots too. In
        // "v1.2/Arm" the dot is at 2 and the slash at 4, so no field is named; "v1.2/Lamp.size" is
        // split at its second dot.
        if (dot == std::string::npos || (lastSlash != std::string::npos && dot < lastSlash))
            return ctx_.failMessage("expected a key \"[Child/Path/]Class.field\", "
                                    "\"[Child/Path/]transform.position|rotation|scale\" "
                                    "or \"[Child/Path/]active\"");
        std::string left = key.substr(0, dot), fieldName = key.substr(dot + 1);
        std::string childPath, cls = left;
        // "Body/Arm/Light.color" has the left part "Body/Arm/Light", which gives the child path
        // "Body/Arm", the class "Light" and the field "color". Without a slash the whole left part
        // is the class.
        if (size_t slash = left.rfind('/'); slash != std::string::npos) {
            childPath = left.substr(0, slash);
            cls = left.substr(slash + 1);
        }
        // An empty child path means the instance itself only when the key has no slash. A key such
        // as "/Light.color" goes to nodeInside, which refuses the empty path.
        Node* target =
            childPath.empty() && lastSlash == std::string::npos ? &node : nodeInside(node, childPath);
        if (!target) return ctx_.failMessage(fmt::format("the instance has no child \"{}\"", childPath));
        if (cls == "transform") {
            // "[Child/Path/]transform.position|rotation|scale": the node's local pose, as a node's
            // own "transform" gives it (rotation in Euler degrees).
            if (!oneOf(fieldName, {"position", "rotation", "scale"}))
                return ctx_.failMessage(
                    fmt::format("a transform has no \"{}\" (expected position, rotation, scale)", fieldName));
            Vector3 v;
            if (!decodeValue(v, value, ctx_)) return false;
            if (fieldName == "position") target->setLocalPosition(v);
            if (fieldName == "rotation") target->setLocalEulerAngles(v);
            if (fieldName == "scale") target->setLocalScale(v);
            continue;
        }
        Object* comp = findComponentOn(*target, cls, [](Behaviour*) { return true; });
        if (!comp) return ctx_.failMessage(fmt::format("\"{}\" has no {} component", target->name(), cls));
        const ClassInfo* info = comp->classInfo();
        const FieldInfo* f = info->field(fieldName);
        if (!f) return ctx_.failMessage(fmt::format("{} has no field \"{}\"", info->name, fieldName));
        // The value goes into the component on this instance, so the template or prefab original
        // keeps its own value for later copies. Overrides written before a failing one stay in
        // place.
        if (!f->write(info->fromObject(comp), value, ctx_)) return false;
    }
    return true;
}

} // namespace candy
