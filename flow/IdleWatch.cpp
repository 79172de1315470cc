/*
 * Reads one registered field of a component as a float, whatever its numeric kind. problem()
 * explains a bad watch in words when level data is checked, and IdleWatchReader::bind repeats the
 * same lookups once to keep what read() needs each frame. After that, read() uses a plain pointer
 * or the field's getter, and holds() compares the result with the wanted value.
 */
#include "flow/IdleWatch.hpp"

#include "engine/scene/ClassRegistry.hpp"

#include <fmt/format.h>

#include <cmath>

namespace candy {

namespace {

bool numeric(TypeInfo::Kind k) {
    return k == TypeInfo::Kind::Bool || k == TypeInfo::Kind::Int || k == TypeInfo::Kind::Float ||
           k == TypeInfo::Kind::Enum;
}

// Enumerations are stored as their 32-bit members.
float asNumber(TypeInfo::Kind kind, const void* value) {
    // Callers must have passed the kind through numeric() first, since the default case reads an
    // int.
    switch (kind) {
    case TypeInfo::Kind::Bool:
        return *static_cast<const bool*>(value) ? 1.0f : 0.0f;
    case TypeInfo::Kind::Float:
        return *static_cast<const float*>(value);
    default:
        return static_cast<float>(*static_cast<const int*>(value));
    }
}

} // namespace

void IdleWatch::bind(ClassBuilder<IdleWatch>& c) {
    c.field("component", &IdleWatch::component);
    c.field("field", &IdleWatch::field);
    c.field("value", &IdleWatch::value);
    c.field("differs", &IdleWatch::differs);
}

std::string IdleWatch::problem() const {
    const Behaviour* b = component.get();
    const ClassInfo* info = b ? b->classInfo() : nullptr;
    if (!info) return "component: expected a component reference \"#id/ClassName\"";
    const FieldInfo* f = info->field(field);
    if (!f) return fmt::format("field: {} has no field \"{}\"", info->name, field);
    if (!numeric(f->type->kind()))
        return fmt::format("field: {}.{} is not a number, flag or enumeration member", info->name, field);
    return {};
}

bool IdleWatchReader::bind(const IdleWatch& watch) {
    *this = IdleWatchReader();
    Behaviour* b = watch.component.get();
    const ClassInfo* info = b ? b->classInfo() : nullptr;
    const FieldInfo* f = info ? info->field(watch.field) : nullptr;
    if (!f || !numeric(f->type->kind())) return false;
    component_ = Ref<Behaviour>(b);
    field_ = f;
    kind_ = f->type->kind();
    self_ = info->fromObject(b);
    // A field with storage gives its address, good for as long as the component lives. One without
    // it, such as a property, is read through getValue, and binding fails if there is neither.
    direct_ = f->access ? f->access(self_) : nullptr;
    return direct_ || f->getValue;
}

float IdleWatchReader::read() const {
    // The component is tested before direct_ is followed, because that pointer leads into the
    // component's own memory.
    if (!component_ || !field_) return 0;
    if (direct_) return asNumber(kind_, direct_);
    union {
        bool b;
        int i;
        float f;
    } value{};
    if (!field_->getValue) return 0;
    // The getter writes the member that fits the field's kind, and asNumber reads the same one
    // back.
    field_->getValue(self_, &value);
    return asNumber(kind_, &value);
}

bool IdleWatchReader::holds(const IdleWatch& watch) const {
    // The small tolerance absorbs float rounding. With value 3 and differs set, a field at 5 is
    // not the same, so the condition holds; at 3 it does not.
    const bool same = std::fabs(read() - watch.value) <= 1e-4f;
    return same != watch.differs;
}

} // namespace candy
