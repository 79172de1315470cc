#pragma once
// Play-script selectors: reach nodes, components and their registered fields.
//
//   PlayButton                       a node by name
//   Canvas/Pause/Resume              a node by path from the scene root
//   Level2Button.Button.enabled      a component of that class on the node, then a field
//   @DirectorLevel1                  the first component of the class in load order
//   @Candy[2]  @Candy{type=Donut}    the third one; the first whose field has that value
//   @DirectorLevel1.GameActors[0].tb.RefernceOfOBJTEX.text   through lists and references
//   Door.active  Door.position  X.node.name                  node properties
//   $ads.bannerVisible               a named script root

#include "engine/scene/TypeInfo.hpp"

#include <optional>
#include <string>

namespace candy {

class World;
struct FieldInfo;

// What a selector reached: a node, a component, or a value inside one.
struct Selection {
    Node* node = nullptr;
    Object* object = nullptr;        // node, component or asset when the selection is one
    const ClassInfo* info = nullptr; // class of `self` when it is a component, asset or record
    void* self = nullptr;            // the class's pointer inside the object or record
    // A value: a field of `owner` (through `field`), or an element of a list (`ptr` with `type`).
    const FieldInfo* field = nullptr;
    void* owner = nullptr;
    void* ptr = nullptr;
    const TypeInfo* type = nullptr;
    Json pseudo; // node properties (active, name, position, ...)
    std::string pseudoName;

    bool isValue() const { return field || ptr || !pseudoName.empty(); }
    Json read() const;
};

class Selector {
  public:
    explicit Selector(World* world) : world_(world) {}
    // Resolves the selector; on failure returns nullopt and explains in `error`.
    std::optional<Selection> resolve(const std::string& text, std::string& error) const;
    // Writes a value (decoded by the field's type) to a selected field or node property.
    bool write(const Selection& s, const Json& value, std::string& error) const;

  private:
    bool step(Selection& s, const std::string& segment, std::string& error) const;
    bool index(Selection& s, size_t i, std::string& error) const;
    bool enter(Selection& s, Object* o) const;
    World* world_;
};

// Splits "a.b[2].c{x=1}" into segments "a", "b", "[2]", "c{x=1}" (quotes and braces respected).
std::vector<std::string> splitSelector(const std::string& text);

// Compares a field value with a script value: numbers with a small tolerance, texts exactly.
bool compareValues(const Json& lhs, const std::string& op, const Json& rhs);

} // namespace candy
