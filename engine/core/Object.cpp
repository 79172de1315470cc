#include "engine/core/Object.hpp"

namespace candy {

namespace {
// Ids only need to be unique and stable within a run; the main thread creates all objects.
ObjectId nextObjectId = 1;
} // namespace

Object::Object() : id_(nextObjectId++), token_(new LifeToken{this, 1}) {}

Object::~Object() {
    token_->object = nullptr;
    detail::release(token_);
}

void detail::release(LifeToken* t) {
    if (t && --t->refs == 0) delete t;
}

} // namespace candy
