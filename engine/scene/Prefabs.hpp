#pragma once
// Prefabs: node trees in their own files (levels/prefabs/NAME.json) shared by scenes.
//
// A prefab file is a scene file with exactly one node in "nodes" (and optionally "assets" and
// "templates"). A scene node {"instance": "prefabs/NAME.json", "set": {...}} copies it as a
// template is copied. Each prefab is built once per scene load; the built original stays under
// the world's template root with the scene's templates, so that what its copies point at
// outside the copied tree (its own templates) lives as long as the scene.
//
// Objects inside a copy are reached from the scene as "#instanceId.innerId" (and further
// ".innerId" for a prefab inside a prefab).

#include "engine/scene/NodeCopy.hpp"
#include "engine/scene/TypeInfo.hpp"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace candy {

class World;

// Prefabs built for one scene load, shared by the builders of the scene and of its prefabs.
class PrefabLibrary {
  public:
    PrefabLibrary(World& world, std::string levelsDir, std::string assetRoot);
    ~PrefabLibrary();

    // Whether an "instance" value names a prefab file rather than a template ("#id").
    static bool namesPrefab(const Json& instance);

    // The built original of the prefab `instance` names, building it on first use; null with
    // the error recorded in `ctx`. `chain` lists the prefab files being built around this one
    // (a prefab that instances itself, directly or through others, is refused).
    Node* obtain(const Json& instance, const std::vector<std::string>& chain, DecodeContext& ctx);

    // Records the objects of a fresh copy of `source` (taking them from the copier), so that
    // "#instance.innerId" finds them.
    void remember(const Node& instance, const Node& source, NodeCopier& copier);
    // The object "innerId" names inside the copy at `instance` (null when there is none).
    Object* inside(const Node& instance, std::string_view innerId) const;

    // The built originals (and their templates), to keep under the world's template root.
    std::vector<std::unique_ptr<Node>> takeNodes() { return std::move(nodes_); }

  private:
    struct Built {
        Node* root = nullptr;
        std::unordered_map<std::string, Object*> ids; // every id inside, dotted ones included
    };

    World& world_;
    std::string levelsDir_;
    std::string assetRoot_;
    std::unordered_map<std::string, Built> built_;          // by prefab name
    std::unordered_map<const Node*, const Built*> sources_; // original root -> its prefab
    struct Copy {
        const Built* prefab = nullptr;
        CopyMap objects; // the prefab's objects and their copies in the instance
    };
    std::unordered_map<const Node*, Copy> copies_; // by instance
    std::vector<std::unique_ptr<Node>> nodes_;
};

} // namespace candy
