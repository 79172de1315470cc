#pragma once
// Action lists: designer-set calls of public operations, run when their moment comes.
//
//   [{"target": "#door/ScriptedMove", "call": "Play", "args": []},
//    {"target": "#sign", "call": "SetActive", "args": [true]},
//    {"target": "#loader/Loader", "set": "StateBody", "value": 1}]
//
// A "set" call writes a registered field of a component; the value is checked at load.

#include "engine/scene/TypeInfo.hpp"

#include <functional>
#include <memory>

namespace candy {

class World;

struct ActionCall {
    Ref<Object> target;     // a node or a component
    std::string call;       // the operation's registered name, or SetActive on a node
    std::string set;        // or: the registered field that this call writes
    Json value;             // the value a "set" call writes
    std::vector<Json> args; // checked against the operation at load
    std::vector<std::pair<std::string, Ref<Object>>> refs; // "#id" arguments, resolved at load
    std::string where;                                     // file and JSON path, for messages at run time

    // Compiled when the list is loaded or copied: the call runs without looking the operation up
    // or decoding its arguments again. A call that could not be compiled runs the slow way.
    bool compiled = false;
    bool nodeActive = false; // SetActive on a node: the value
    void* self = nullptr;    // the target as its class, while it lives
    // The operation with its decoded arguments; shared, so that a call that replaces the list it
    // runs from does not free the arguments under it.
    std::shared_ptr<const std::function<void(void* self)>> invoke;
};

// Works out the compiled form of a call whose target, arguments and references are in place.
void compileCall(ActionCall& call);

class ActionList {
  public:
    std::vector<ActionCall> calls;

    bool empty() const { return calls.empty(); }
    size_t size() const { return calls.size(); }
    // Runs every call in order. A call whose target is gone is skipped with an error line, as is
    // one whose "#id" argument is gone.
    void run(World& world) const;
};

// Writes the registered field `field` of a component; false, with the reason in `ctx`, when the
// target has no such field or the value does not fit it.
bool setField(Object& target, std::string_view field, const Json& value, DecodeContext& ctx);

// Calls a registered operation on an object by name (the play scripts and buttons use this too).
bool callOperation(Object& target, std::string_view op, const std::vector<Json>& args, DecodeContext& ctx,
                   Json& result);

template <> struct TypeOf<ActionList> { static const TypeInfo& get(); };

} // namespace candy
