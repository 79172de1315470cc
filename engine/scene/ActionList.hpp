#pragma once
// Action lists: designer-set calls of public operations, run when their moment comes.
//
//   [{"target": "#door/ScriptedMove", "call": "Play", "args": []},
//    {"target": "#sign", "call": "SetActive", "args": [true]}]

#include "engine/scene/TypeInfo.hpp"

namespace candy {

class World;

struct ActionCall {
    Ref<Object> target;     // a node or a component
    std::string call;       // the operation's registered name, or SetActive on a node
    std::vector<Json> args; // checked against the operation at load
    std::vector<std::pair<std::string, Ref<Object>>> refs; // "#id" arguments, resolved at load
    std::string where;                                     // file and JSON path, for messages at run time
};

class ActionList {
  public:
    std::vector<ActionCall> calls;

    bool empty() const { return calls.empty(); }
    size_t size() const { return calls.size(); }
    // Runs every call in order. A call whose target is gone is skipped with an error line.
    void run(World& world) const;
};

// Calls a registered operation on an object by name (the play scripts and buttons use this too).
bool callOperation(Object& target, std::string_view op, const std::vector<Json>& args, DecodeContext& ctx,
                   Json& result);

template <> struct TypeOf<ActionList> { static const TypeInfo& get(); };

} // namespace candy
