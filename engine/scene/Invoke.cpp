// Delayed calls by operation name: the operation is looked up in the class registry when the
// call comes due, so a designer-named operation that does not exist is reported, not a crash.

#include "engine/core/World.hpp"
#include "engine/scene/ActionList.hpp"
#include "engine/scene/ClassRegistry.hpp"

#include <fmt/format.h>

namespace candy {

void Behaviour::invoke(std::string_view operation, float seconds) {
    std::string op(operation);
    invoke(
        [this, op] {
            DecodeContext ctx;
            ctx.file = describeObject(this);
            Json result;
            if (!callOperation(*this, op, {}, ctx, result))
                logError(fmt::format("Delayed call of \"{}\" failed: {}", op, ctx.error()));
        },
        seconds);
}

} // namespace candy
