#include "engine/anim/PropertyBinding.hpp"

#include "engine/scene/ClassRegistry.hpp"

#include <cmath>
#include <fmt/format.h>

namespace candy {

namespace {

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

Json encodeFloats(TypeInfo::Kind kind, const float* v) {
    switch (kind) {
    case TypeInfo::Kind::Float:
        return v[0];
    case TypeInfo::Kind::Int:
        return static_cast<int>(std::lround(v[0]));
    case TypeInfo::Kind::Bool:
        return v[0] > 0.5f;
    case TypeInfo::Kind::Vector2:
        return Json::array({v[0], v[1]});
    case TypeInfo::Kind::Vector3:
        return Json::array({v[0], v[1], v[2]});
    default:
        return Json::array({v[0], v[1], v[2], v[3]});
    }
}

void decodeFloats(TypeInfo::Kind kind, const Json& j, float* out) {
    if (kind == TypeInfo::Kind::Bool) {
        out[0] = j.is_boolean() && j.get<bool>() ? 1.0f : 0.0f;
    } else if (j.is_number()) {
        out[0] = j.get<float>();
    } else if (j.is_array()) {
        for (size_t i = 0; i < j.size() && i < 4; ++i)
            out[i] = j[i].is_number() ? j[i].get<float>() : 0.0f;
    }
}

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
    property_ = key.property;
    if (key.property != AnimProperty::Field) {
        node_ = target;
        shape_ = propertyShape(key);
        return true;
    }
    Object* found = findComponentOn(*target, key.component, [](Behaviour*) { return true; });
    auto* comp = dynamic_cast<Behaviour*>(found);
    if (!comp || !comp->classInfo()) return false;
    const ClassInfo* info = comp->classInfo();
    const FieldInfo* f = info->field(key.field);
    if (!f) return false;
    PropertyShape s = shapeOfKind(f->type->kind());
    if (s.size == 0) return false;
    node_ = target;
    component_ = comp;
    field_ = f;
    self_ = info->fromObject(comp);
    direct_ = f->access ? f->access(self_) : nullptr;
    shape_ = s;
    kind_ = static_cast<int>(f->type->kind());
    return true;
}

bool PropertyBinding::alive() const {
    return property_ == AnimProperty::Field ? static_cast<bool>(component_) : static_cast<bool>(node_);
}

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
        if (!direct_) {
            decodeFloats(kind, field_->read(self_), out);
            return;
        }
        switch (kind) {
        case TypeInfo::Kind::Float:
            out[0] = *static_cast<const float*>(direct_);
            break;
        case TypeInfo::Kind::Int:
            out[0] = static_cast<float>(*static_cast<const int*>(direct_));
            break;
        case TypeInfo::Kind::Bool:
            out[0] = *static_cast<const bool*>(direct_) ? 1.0f : 0.0f;
            break;
        case TypeInfo::Kind::Vector2: {
            auto p = *static_cast<const Vector2*>(direct_);
            out[0] = p.x;
            out[1] = p.y;
            break;
        }
        case TypeInfo::Kind::Vector3: {
            auto p = *static_cast<const Vector3*>(direct_);
            out[0] = p.x;
            out[1] = p.y;
            out[2] = p.z;
            break;
        }
        default: {
            auto c = *static_cast<const Color*>(direct_);
            out[0] = c.r;
            out[1] = c.g;
            out[2] = c.b;
            out[3] = c.a;
            break;
        }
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
    const Vector3 v(in[0], in[1], in[2]);
    switch (property_) {
    case AnimProperty::LocalPosition:
        n->setLocalPosition(v);
        return;
    case AnimProperty::LocalEulerAngles:
        n->setLocalEulerAngles(v);
        return;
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
    if (!direct_) {
        // A property validates in its setter; a refusal leaves the value as it was.
        DecodeContext ctx;
        field_->write(self_, encodeFloats(kind, in), ctx);
        return;
    }
    switch (kind) {
    case TypeInfo::Kind::Float:
        *static_cast<float*>(direct_) = in[0];
        break;
    case TypeInfo::Kind::Int:
        *static_cast<int*>(direct_) = static_cast<int>(std::lround(in[0]));
        break;
    case TypeInfo::Kind::Bool:
        *static_cast<bool*>(direct_) = in[0] > 0.5f;
        break;
    case TypeInfo::Kind::Vector2:
        *static_cast<Vector2*>(direct_) = {in[0], in[1]};
        break;
    case TypeInfo::Kind::Vector3:
        *static_cast<Vector3*>(direct_) = v;
        break;
    default:
        *static_cast<Color*>(direct_) = {in[0], in[1], in[2], in[3]};
        break;
    }
}

} // namespace candy
