/*
 * Resolves a property key to a live target and moves its value in and out as floats. bind() has to
 * succeed first: it keeps the node and, for a field, the component, the kind of its type and the
 * field's address if it has one. read() and write() then switch on the property, and fields go
 * through a matching pair of conversions, either straight at that address or by way of the
 * registered getter and setter. propertyShape() answers from the key and the class registry alone,
 * without a node.
 */
#include "engine/anim/PropertyBinding.hpp"

#include "engine/scene/ClassRegistry.hpp"

#include <cmath>
#include <cstring>
#include <fmt/format.h>

namespace candy {

namespace {

// Size 0 marks a kind that cannot be animated. The two conversions below take every kind they
// don't name for a Color, so a kind must pass this test before it reaches them; bind() sees to
// that.
PropertyShape shapeOfKind(TypeInfo::Kind kind) {
    switch (kind) {
    case TypeInfo::Kind::Float:
        return {1, false};
    case TypeInfo::Kind::Int:
    case TypeInfo::Kind::Bool:
        return {1, true};
    case TypeInfo::Kind::Vector2:
        return {2, false};
    case TypeInfo::Kind::Vector3:
        return {3, false};
    case TypeInfo::Kind::Color:
        return {4, false};
    default:
        return {};
    }
}

// Floats to and from a value of the field's own type, at `value`.
void floatsToValue(TypeInfo::Kind kind, const float* v, void* value) {
    switch (kind) {
    case TypeInfo::Kind::Float:
        *static_cast<float*>(value) = v[0];
        break;
    // Rounds to the nearest whole number, halves away from zero: 2.5 becomes 3 and -2.5 becomes
    // -3.
    case TypeInfo::Kind::Int:
        *static_cast<int*>(value) = static_cast<int>(std::lround(v[0]));
        break;
    // Exactly 0.5 counts as false, the same threshold write() uses for the active flag.
    case TypeInfo::Kind::Bool:
        *static_cast<bool*>(value) = v[0] > 0.5f;
        break;
    case TypeInfo::Kind::Vector2:
        *static_cast<Vector2*>(value) = {v[0], v[1]};
        break;
    case TypeInfo::Kind::Vector3:
        *static_cast<Vector3*>(value) = {v[0], v[1], v[2]};
        break;
    default:
        *static_cast<Color*>(value) = {v[0], v[1], v[2], v[3]};
        break;
    }
}

void valueToFloats(TypeInfo::Kind kind, const void* value, float* out) {
    switch (kind) {
    case TypeInfo::Kind::Float:
        out[0] = *static_cast<const float*>(value);
        break;
    case TypeInfo::Kind::Int:
        out[0] = static_cast<float>(*static_cast<const int*>(value));
        break;
    case TypeInfo::Kind::Bool:
        out[0] = *static_cast<const bool*>(value) ? 1.0f : 0.0f;
        break;
    case TypeInfo::Kind::Vector2: {
        auto p = *static_cast<const Vector2*>(value);
        out[0] = p.x;
        out[1] = p.y;
        break;
    }
    case TypeInfo::Kind::Vector3: {
        auto p = *static_cast<const Vector3*>(value);
        out[0] = p.x;
        out[1] = p.y;
        out[2] = p.z;
        break;
    }
    default: {
        auto c = *static_cast<const Color*>(value);
        out[0] = c.r;
        out[1] = c.g;
        out[2] = c.b;
        out[3] = c.a;
        break;
    }
    }
}

// Room for a value of any animatable type.
union AnyValue {
    float f;
    int i;
    bool b;
    Vector2 v2;
    Vector3 v3;
    Color c;
    AnyValue() : c() {}
};

} // namespace

PropertyShape propertyShape(const PropertyKey& key, std::string* whyNot) {
    switch (key.property) {
    case AnimProperty::LocalPosition:
    case AnimProperty::LocalEulerAngles:
    case AnimProperty::LocalScale:
        return {3, false};
    case AnimProperty::Active:
        return {1, true};
    case AnimProperty::Field:
        break;
    }
    const ClassInfo* info = ClassRegistry::instance().find(key.component);
    if (!info || info->kind != ClassInfo::Kind::Component) {
        if (whyNot) *whyNot = fmt::format("no registered component class \"{}\"", key.component);
        return {};
    }
    const FieldInfo* f = info->field(key.field);
    if (!f) {
        if (whyNot) *whyNot = fmt::format("{} has no field \"{}\"", key.component, key.field);
        return {};
    }
    PropertyShape s = shapeOfKind(f->type->kind());
    if (s.size == 0 && whyNot)
        *whyNot = fmt::format("{}.{} is not a number, flag, vector or colour", key.component, key.field);
    return s;
}

bool PropertyBinding::bind(Node& root, const PropertyKey& key) {
    *this = PropertyBinding();
    Node* target = key.path.empty() ? &root : root.findChild(key.path);
    if (!target) return false;
    // Set before the field lookup can fail. The node and component references are still empty at
    // that point, so alive() stays false after a failed bind.
    property_ = key.property;
    if (key.property != AnimProperty::Field) {
        node_ = target;
        shape_ = propertyShape(key);
        return true;
    }
    Object* found = findComponentOn(*target, key.component, [](Behaviour*) { return true; });
    auto* comp = dynamic_cast<Behaviour*>(found);
    if (!comp || !comp->classInfo()) return false;
    // The field comes from the found component's own class, and self_ is derived from that same
    // class below, so the two fit together.
    const ClassInfo* info = comp->classInfo();
    const FieldInfo* f = info->field(key.field);
    if (!f) return false;
    PropertyShape s = shapeOfKind(f->type->kind());
    if (s.size == 0) return false;
    node_ = target;
    component_ = comp;
    field_ = f;
    // Accessor, getter and setter take this pointer rather than `comp`, as the two addresses may
    // differ under multiple inheritance. It and direct_ are raw pointers into the component, so
    // component_ must be checked before either is used.
    self_ = info->fromObject(comp);
    direct_ = f->access ? f->access(self_) : nullptr;
    shape_ = s;
    kind_ = static_cast<int>(f->type->kind());
    return true;
}

// A field depends on its component, which can go while the node stays; the other properties need
// only the node.
bool PropertyBinding::alive() const {
    return property_ == AnimProperty::Field ? static_cast<bool>(component_) : static_cast<bool>(node_);
}

// Leaves `out` untouched when the target is gone, so a caller that needs a defined result should
// fill it beforehand. Transform values fill three floats, the active flag one, and a field as many
// as its shape says.
void PropertyBinding::read(float* out) const {
    Node* n = node_.get();
    if (!n) return;
    Vector3 v;
    switch (property_) {
    case AnimProperty::LocalPosition:
        v = n->localPosition();
        break;
    case AnimProperty::LocalEulerAngles:
        v = n->localEulerAngles();
        break;
    case AnimProperty::LocalScale:
        v = n->localScale();
        break;
    case AnimProperty::Active:
        out[0] = n->activeSelf() ? 1.0f : 0.0f;
        return;
    case AnimProperty::Field: {
        if (!component_) return;
        auto kind = static_cast<TypeInfo::Kind>(kind_);
        if (direct_) {
            valueToFloats(kind, direct_, out);
        } else if (field_->getValue) {
            // Without an address the getter fills a temporary of the field's own type, which then
            // takes the same conversion as a direct read.
            AnyValue value;
            field_->getValue(self_, &value);
            valueToFloats(kind, &value, out);
        }
        return;
    }
    }
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

void PropertyBinding::write(const float* in) const {
    Node* n = node_.get();
    if (!n) return;
    // Three floats are read whatever the shape, so even the buffer for a single flag must hold at
    // least three.
    const Vector3 v(in[0], in[1], in[2]);
    switch (property_) {
    case AnimProperty::LocalPosition:
        n->setLocalPosition(v);
        return;
    case AnimProperty::LocalEulerAngles: {
        const Quaternion now = n->localRotation();
        // The angles alone are not enough: other code may have turned the node since the last
        // write, so its present rotation must match as well. The comparison is by bits, so 0.0 and
        // -0.0 differ, which costs no more than a repeated write.
        if (turnKnown_ && std::memcmp(&v, &lastAngles_, sizeof v) == 0 &&
            std::memcmp(&now, &lastTurn_, sizeof now) == 0)
            return; // the write would change nothing
        n->setLocalEulerAngles(v);
        lastAngles_ = v;
        // Read back from the node instead of worked out from `v`, so that the next comparison is
        // with exactly what the node holds.
        lastTurn_ = n->localRotation();
        turnKnown_ = true;
        return;
    }
    case AnimProperty::LocalScale:
        n->setLocalScale(v);
        return;
    case AnimProperty::Active:
        n->setActive(in[0] > 0.5f);
        return;
    case AnimProperty::Field:
        break;
    }
    if (!component_) return;
    auto kind = static_cast<TypeInfo::Kind>(kind_);
    if (direct_) {
        floatsToValue(kind, in, direct_);
    } else if (field_->setValue) {
        // A property validates in its setter; a refusal leaves the value as it was.
        AnyValue value;
        floatsToValue(kind, in, &value);
        field_->setValue(self_, &value);
    }
}

} // namespace candy
