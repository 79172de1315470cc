#pragma once
// Builds a scene from its level file: nodes, templates and assets, then every field value.
// Building is split into small units of work so that a background load can spread it over
// frames. Nothing reaches the world until the whole file has been built without error.
//
// File format:
//   {"nodes": [NODE...], "templates": [NODE...], "assets": [{"id", "class", "fields"}...],
//    "sky": ..., "name": ..., "settings": ...}   (keys of other modules: see SceneKeys.hpp)
//   NODE: {"id", "name", "tag", "active", "transform": {"position", "rotation", "scale"},
//          "components": [{"class", "fields": {...}}], "children": [NODE...],
//          "instance": "#templateId" or "prefabs/NAME.json", "set": {KEY: value}, "remove": ["Child/Path"]}
//   KEY in "set" (paths are relative to the instance, by child names):
//     "[Child/Path/]Class.field"   a field of the first such component there
//     "[Child/Path/]transform.position" / ".rotation" (Euler degrees) / ".scale"   its local pose
//     "[Child/Path/]active"        its own active flag
//   "remove" takes those children (and everything under them) out of the copy before "set" runs.

#include "engine/scene/TypeInfo.hpp"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace candy {

class World;
class ClassInfo;
class PrefabLibrary;

struct BuiltScene {
    std::vector<std::unique_ptr<Node>> roots;
    std::vector<std::unique_ptr<Node>> templates;
    // The file's other top-level keys ("sky", "settings", ...), applied when it switches in.
    Json settings = Json::object();
};

class SceneBuilder {
  public:
    // Node trees nest at most this deep (real levels: 5); deeper files are refused.
    static constexpr size_t kMaxNodeDepth = 64;

    SceneBuilder(World& world, std::string file, std::string assetRoot);
    ~SceneBuilder();

    // Creates every node, component and asset; false on a structural error.
    // The builder keeps the document: the pending work points into it.
    bool prepare(Json doc);
    bool prepare(std::shared_ptr<const Json> doc); // a document shared with others (kept files)
    // Sets up to `budget` components' fields; true once all work is done (or on error).
    bool buildSome(size_t budget);
    bool buildAll() { return prepare_ok_ && buildSome(SIZE_MAX); }
    float progress() const;
    bool failed() const { return ctx_.failed(); }
    const std::string& error() const { return ctx_.error(); }
    BuiltScene take();
    // Builds a prefab for `library`; `chain` lists the prefabs being built around it.
    void usePrefabs(PrefabLibrary& library, std::vector<std::string> chain);
    const std::unordered_map<std::string, Object*>& ids() const { return ids_; }

  private:
    struct Pending {
        enum Kind { Fields, AssetFields, Instance, Overrides, Removals } kind;
        Object* object;
        const Json* json;
        std::string path;
        Node* node = nullptr;
        bool inTemplate = false;
        bool ownTransform = false; // an instance that gives its own transform
    };

    bool prepareNode(const Json& j, Node& node, const std::string& path, bool isTemplate, size_t depth = 1);
    bool prepareAsset(const Json& j, const std::string& path);
    bool runPending(const Pending& p);
    bool applyOverrides(Node& node, const Json& set, const std::string& path);
    bool removeChildren(Node& node, const Json& remove, const std::string& path);
    static Node* nodeInside(Node& instance, std::string_view childPath);
    bool wasRemoved(Object& object) const;
    bool claimId(const std::string& id, const std::string& path);
    bool failAt(const std::string& path, const std::string& message);
    bool failAt(const std::string& path, const std::string& expected, const Json& got);
    PrefabLibrary& prefabs();

    World& world_;
    std::string file_;
    std::string assetRoot_;
    DecodeContext ctx_;
    std::shared_ptr<const Json> doc_;
    bool prepare_ok_ = false;
    std::unordered_map<std::string, Object*> ids_;
    std::unordered_map<std::string, std::string> idPaths_; // where each id was first given
    std::vector<Pending> work_;
    size_t done_ = 0;
    BuiltScene built_;
    PrefabLibrary* prefabs_ = nullptr;
    std::unique_ptr<PrefabLibrary> ownPrefabs_;
    std::vector<std::string> prefabChain_;
    Node* parked_ = nullptr;     // holds removed children (inactive, under the templates)
    std::vector<Node*> removed_; // roots of the removed subtrees
};

} // namespace candy
