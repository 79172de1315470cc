#pragma once
// One animatable property of a node, read and written as up to four floats: a transform value
// set directly, the active flag, or a registered field of a component found by class and field
// name (the user-interface colours, alphas and anchored positions). Going through the class
// registry keeps clips and tweens free of any component's C++ type.

#include "engine/core/Node.hpp"

#include <string>

namespace candy {

struct FieldInfo;

enum class AnimProperty : unsigned char { LocalPosition, LocalEulerAngles, LocalScale, Active, Field };

struct PropertyKey {
    std::string path; // child path from the animated node; empty for the node itself
    AnimProperty property = AnimProperty::LocalPosition;
    std::string component; // registered class name, for AnimProperty::Field
    std::string field;     // registered field name, for AnimProperty::Field

    bool operator==(const PropertyKey&) const = default;
};

struct PropertyShape {
    int size = 0;          // floats carried: 1 to 4; 0 when the property cannot be animated
    bool discrete = false; // steps instead of blending (flags and whole numbers)
};

// What a property carries, or an empty shape with the reason in `whyNot`.
PropertyShape propertyShape(const PropertyKey& key, std::string* whyNot = nullptr);

class PropertyBinding {
  public:
    // Finds the target under `root`. False, with nothing bound, when the node or component is missing.
    bool bind(Node& root, const PropertyKey& key);
    // The target is still there.
    bool alive() const;
    PropertyShape shape() const { return shape_; }
    void read(float* out) const;
    void write(const float* in) const;
    // The node written (for a field, the component's node), or null once it is gone.
    Node* target() const { return node_.get(); }
    // A local position, rotation or scale: writing the value the node holds already changes nothing.
    bool writesTransform() const {
        return property_ == AnimProperty::LocalPosition || property_ == AnimProperty::LocalEulerAngles ||
               property_ == AnimProperty::LocalScale;
    }
    // A field stored straight into the component: writing it runs no code.
    bool writesPlainField() const { return property_ == AnimProperty::Field && direct_ != nullptr; }
    AnimProperty property() const { return property_; }

  private:
    Ref<Node> node_;
    Ref<Behaviour> component_;
    const FieldInfo* field_ = nullptr;
    void* direct_ = nullptr; // the field's storage inside the component, when it is not a property
    void* self_ = nullptr;   // the component as its registered class sees it
    AnimProperty property_ = AnimProperty::LocalPosition;
    PropertyShape shape_;
    int kind_ = 0;
    // Euler angles: the last angles written and the turn they made, so that writing the same
    // angles to a node still turned that way works nothing out.
    mutable Vector3 lastAngles_;
    mutable Quaternion lastTurn_;
    mutable bool turnKnown_ = false;
};

} // namespace candy
