#include "engine/core/Object.hpp"

#include <atomic>

namespace candy {

namespace {
// The one counter shared by every world of the process, on purpose: the window's mesh and texture
// caches outlive a world (a run started again keeps its window) and key on object ids, so an id
// must never come back in a later world. Ids carry no game state: nothing is saved or compared
// by them, and a world behaves the same whatever ids it is given.
std::atomic<ObjectId> nextObjectId{1};
} // namespace

Object::Object()
    : id_(nextObjectId.fetch_add(1, std::memory_order_relaxed)), token_(new LifeToken{this, 1}) {}

Object::~Object() {
    token_->object = nullptr;
    detail::release(token_);
}

void detail::release(LifeToken* t) {
    if (t && --t->refs == 0) delete t;
}

} // namespace candy
