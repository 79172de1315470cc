/*
 * Turns prefab names into built node trees and remembers which object in each instance stands for
 * which id of the prefab. A scene builder calls obtain for the original, copies it onto its
 * instance node, then hands the copier to remember; after that inside can resolve ids within the
 * instance. A prefab's own builder shares this library, so nested prefabs pass through the same
 * maps. The three maps are linked by node pointers, so the original nodes must outlive the
 * lookups.
 */
#include "engine/scene/Prefabs.hpp"

#include "engine/core/JsonText.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/NodeCopy.hpp"
#include "engine/scene/SceneBuilder.hpp"
#include "engine/scene/SceneKeys.hpp"
#include "engine/scene/SceneLoader.hpp"

#include <fmt/format.h>

namespace candy {

namespace {

// "prefabs/NAME.json" with a plain file name: level data never reaches outside the prefab folder.
bool wellFormedName(const std::string& name) {
    constexpr std::string_view prefix = "prefabs/", suffix = ".json";
    // Prefix and suffix take 13 characters, so "prefabs/.json" (13) is refused for its empty name
    // and "prefabs/a.json" (14) passes. This check also keeps the compare calls below within the
    // string.
    if (name.size() <= prefix.size() + suffix.size()) return false;
    if (name.compare(0, prefix.size(), prefix) != 0) return false;
    if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
    for (size_t i = prefix.size(); i < name.size() - suffix.size(); ++i) {
        char c = name[i];
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-';
        if (!ok) return false;
    }
    return true;
}

} // namespace

PrefabLibrary::PrefabLibrary(World& world, std::string levelsDir, std::string assetRoot)
    : world_(world), levelsDir_(std::move(levelsDir)), assetRoot_(std::move(assetRoot)) {}

PrefabLibrary::~PrefabLibrary() = default;

bool PrefabLibrary::namesPrefab(const Json& instance) {
    return instance.is_string() && !instance.get_ref<const std::string&>().starts_with('#');
}

// `instance` must hold a string, as namesPrefab makes sure of; get_ref throws on any other type.
Node* PrefabLibrary::obtain(const Json& instance, const std::vector<std::string>& chain, DecodeContext& ctx) {
    const std::string& name = instance.get_ref<const std::string&>();
    if (!wellFormedName(name)) {
        ctx.fail("a prefab \"prefabs/NAME.json\" (NAME of letters, digits, _ and -) or a template \"#id\"",
                 instance);
        return nullptr;
    }
    // A prefab enters built_ only when it is finished, so the chain alone can stop endless
    // recursion. If a.json instances b.json and b.json instances a.json, the chain is a, b and the
    // message reads a -> b -> a.
    for (const std::string& outer : chain) {
        if (outer != name) continue;
        std::string loop;
        for (const std::string& c : chain)
            loop += c + " -> ";
        ctx.failMessage(fmt::format("the prefab {} instances itself ({}{})", name, loop, name));
        return nullptr;
    }
    if (auto it = built_.find(name); it != built_.end()) return it->second.root;

    std::string path = levelsDir_ + "/" + name;
    std::string error;
    auto refuse = [&](const std::string& what) -> Node* {
        ctx.failMessage("in the prefab " + what);
        return nullptr;
    };
    std::shared_ptr<const Json> kept = world_.service<SceneFileCache>().find(path, error);
    if (!kept) return refuse(error);
    const Json& doc = *kept;
    if (!doc.is_object())
        return refuse(path + ": (top): expected a prefab {\"nodes\": [NODE], \"assets\": [...]}");
    for (auto& [key, v] : doc.items()) {
        if (key == kGeneratedKey && !v.is_string())
            return refuse(
                fmt::format("{}: {}: expected {}, got {}", path, key, kGeneratedExpected, jsonExcerpt(v)));
        if (key != "nodes" && key != "assets" && key != "templates" && key != kGeneratedKey)
            return refuse(path + ": " + key +
                          ": unknown key of a prefab (expected nodes, assets, templates, generated)");
    }
    if (!doc.contains("nodes") || !doc["nodes"].is_array() || doc["nodes"].size() != 1)
        return refuse(path + ": nodes: expected a list of exactly one node, the prefab's root");

    std::vector<std::string> inner = chain;
    inner.push_back(name);
    SceneBuilder builder(world_, path, assetRoot_);
    builder.usePrefabs(*this, std::move(inner));
    if (!builder.prepare(std::move(kept)) || !builder.buildAll() || builder.failed())
        return refuse(builder.error());

    Built b;
    // Builds the dotted ids. If the id "lamp" is an instance of a prefab with the ids "bulb" and
    // "cap.screw", this prefab gains "lamp.bulb" and "lamp.cap.screw", each pointing at lamp's
    // copy.
    for (auto& [id, object] : builder.ids()) {
        b.ids[id] = object;
        // Objects inside prefabs that this one instances: "#inner.deeper".
        auto* node = dynamic_cast<Node*>(object);
        auto copy = node ? copies_.find(node) : copies_.end();
        if (copy == copies_.end()) continue;
        for (auto& [innerId, o] : copy->second.prefab->ids)
            b.ids[id + "." + innerId] = copy->second.objects.copyOf(o);
    }
    BuiltScene scene = builder.take();
    // Read before the roots are moved into nodes_; the move passes on ownership while the node
    // keeps its address.
    b.root = scene.roots.front().get();
    for (auto& n : scene.templates)
        nodes_.push_back(std::move(n));
    for (auto& n : scene.roots)
        nodes_.push_back(std::move(n));
    auto& stored = built_[name] = std::move(b);
    // References to unordered_map elements survive rehashing, so this pointer holds while later
    // prefabs are added.
    sources_[stored.root] = &stored;
    return stored.root;
}

void PrefabLibrary::remember(const Node& instance, const Node& source, NodeCopier& copier) {
    auto it = sources_.find(&source);
    // A source that is not the root of a built prefab is ignored, and the copier then keeps its
    // map.
    if (it == sources_.end()) return;
    copies_[&instance] = Copy{it->second, copier.takeCopies()};
}

Object* PrefabLibrary::inside(const Node& instance, std::string_view innerId) const {
    auto it = copies_.find(&instance);
    if (it == copies_.end()) return nullptr;
    const auto& ids = it->second.prefab->ids;
    auto found = ids.find(std::string(innerId));
    return found == ids.end() ? nullptr : it->second.objects.copyOf(found->second);
}

} // namespace candy
