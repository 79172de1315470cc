#pragma once
// Deep copies of node trees with their registered components and field values. References
// that point into the copied tree are remapped to the copies; others stay as they were.

#include "engine/core/Node.hpp"

#include <memory>
#include <unordered_map>

namespace candy {

class Log;

class NodeCopier {
  public:
    explicit NodeCopier(Log& log) : log_(log) {}
    // Copies `original` (and its subtree) into a new detached node.
    std::unique_ptr<Node> copy(const Node& original);
    // Copies the components and children of `original` onto an existing node.
    void copyInto(const Node& original, Node& target);
    // The copy made of `original` by the last copy (itself when it was not copied).
    Object* copyOf(Object* original) const {
        auto it = map_.find(original);
        return it == map_.end() ? original : it->second;
    }

  private:
    void cloneStructure(const Node& from, Node& to);
    void copyFields();
    Log& log_;
    std::unordered_map<const Object*, Object*> map_;
    std::vector<std::pair<const Behaviour*, Behaviour*>> components_;
};

} // namespace candy
