#pragma once
// Deep copies of node trees with their registered components and field values. References
// that point into the copied tree are remapped to the copies; others stay as they were.

#include "engine/core/Node.hpp"

#include <memory>
#include <utility>
#include <vector>

namespace candy {

class Log;

// The objects of a copied tree and their copies.
class CopyMap {
  public:
    // The copy of `original` (itself when it was not copied).
    Object* copyOf(Object* original) const;
    void clear() { pairs_.clear(); }
    void add(const Object* original, Object* copy) { pairs_.emplace_back(original, copy); }
    void seal(); // after the last add, before the first copyOf

  private:
    std::vector<std::pair<const Object*, Object*>> pairs_; // sorted by original once sealed
};

class NodeCopier {
  public:
    explicit NodeCopier(Log& log) : log_(log) {}
    // Copies `original` (and its subtree) into a new detached node.
    std::unique_ptr<Node> copy(const Node& original);
    // Copies the components and children of `original` onto an existing node.
    void copyInto(const Node& original, Node& target);
    // The copy made of `original` by the last copy (itself when it was not copied).
    Object* copyOf(Object* original) const { return map_.copyOf(original); }
    // The objects of the last copy and their copies, taken away from the copier.
    CopyMap takeCopies() { return std::move(map_); }

  private:
    void cloneStructure(const Node& from, Node& to);
    void copyFields();
    Log& log_;
    CopyMap map_;
    std::vector<std::pair<const Behaviour*, Behaviour*>> components_;
};

} // namespace candy
