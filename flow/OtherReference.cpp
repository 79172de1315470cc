/*
 * Registers the link under the name "other" for level data.
 */
#include "flow/OtherReference.hpp"

#include "engine/scene/ClassRegistry.hpp"

namespace candy {

void OtherReference::bind(ClassBuilder<OtherReference>& c) {
    c.field("other", &OtherReference::other);
}

} // namespace candy
