/*
 * Turns the JSON of animation clips into checked key data and back. An inline clip enters through
 * ClipSlotType, which decodes the record, each key value going through KeyValueType, and then
 * calls ClipData::prepare(); a clip asset reaches the same prepare() through validate(). prepare()
 * has each track resolve its names to one property, compares the keys with that property's shape,
 * sorts them and settles the length. Code that plays a clip can therefore count on sorted,
 * non-empty tracks once prepare() has succeeded.
 */
#include "engine/anim/AnimationClip.hpp"

#include "engine/scene/ClassRegistry.hpp"

#include <algorithm>
#include <fmt/format.h>

namespace candy {

namespace {

// Shared by ClipData and AnimationClip so that an inline clip and a clip asset accept the same
// JSON. It works for both because AnimationClip inherits these members from ClipData.
template <class T> void bindClipFields(ClassBuilder<T>& c) {
    c.field("length", &ClipData::length);
    c.field("loop", &ClipData::loop);
    c.field("tracks", &ClipData::tracks);
}

// One row of the table resolve() searches. Rows of kind Field stand for a component and field
// pair, so "alpha" means CanvasGroup.alpha; the others leave both empty because the AnimProperty
// alone names the target.
struct Shorthand {
    const char* name;
    AnimProperty property;
    const char* component;
    const char* field;
};

// The property names a track may use instead of "component" and "field".
constexpr Shorthand kShorthands[] = {
    {"localPosition", AnimProperty::LocalPosition, "", ""},
    {"localEulerAngles", AnimProperty::LocalEulerAngles, "", ""},
    {"localRotation", AnimProperty::LocalEulerAngles, "", ""},
    {"localScale", AnimProperty::LocalScale, "", ""},
    {"active", AnimProperty::Active, "", ""},
    {"alpha", AnimProperty::Field, "CanvasGroup", "alpha"},
    {"color", AnimProperty::Field, "Image", "color"},
    {"textColor", AnimProperty::Field, "Text", "color"},
    {"anchoredPosition", AnimProperty::Field, "RectLayout", "anchoredPosition"},
};

// Reads several JSON forms into up to four floats and a count. Whether that count suits the
// animated property is not known here; ClipData::prepare() decides it later.
class KeyValueType final : public TypeInfo {
  public:
    Kind kind() const override { return Kind::Float; }
    std::string typeName() const override { return "keyValue"; }
    std::string describe() const override {
        return "a number, true or false, a vector [x, y] or [x, y, z], or a colour";
    }
    bool decode(void* dst, const Json& j, DecodeContext& ctx) const override {
        auto& out = *static_cast<KeyValue*>(dst);
        // Starts from the defaults, where v[3] is 1, so a colour given as three numbers comes out
        // opaque. size stays 0 until a whole value is accepted, even if an array fails halfway.
        out = KeyValue();
        if (j.is_boolean()) {
            out.v[0] = j.get<bool>() ? 1.0f : 0.0f;
            out.size = 1;
            return true;
        }
        if (j.is_number()) {
            out.v[0] = j.get<float>();
            out.size = 1;
            return true;
        }
        if (j.is_array() && j.size() >= 2 && j.size() <= 4) {
            for (size_t i = 0; i < j.size(); ++i) {
                if (!j[i].is_number()) return ctx.fail(describe(), j);
                out.v[i] = j[i].get<float>();
            }
            out.size = static_cast<int>(j.size());
            return true;
        }
        if (j.is_string()) {
            Color c;
            // A separate context keeps the colour parser's own complaint out of ctx, so a bad
            // string is reported with the full list of accepted forms. A colour string always
            // gives four numbers and so cannot fit a three-number property.
            DecodeContext quiet;
            if (decodeValue(c, j, quiet)) {
                out = {{c.r, c.g, c.b, c.a}, 4};
                return true;
            }
        }
        return ctx.fail(describe(), j);
    }
    Json encode(const void* src) const override {
        const auto& v = *static_cast<const KeyValue*>(src);
        // The written form is not kept: true comes back as 1, and a colour string as an array of
        // four numbers.
        if (v.size <= 1) return v.v[0];
        Json a = Json::array();
        for (int i = 0; i < v.size; ++i)
            a.push_back(v.v[i]);
        return a;
    }
    void copy(void* dst, const void* src, const Remap&) const override {
        *static_cast<KeyValue*>(dst) = *static_cast<const KeyValue*>(src);
    }
    bool check(const Json& j, DecodeContext& ctx) const override {
        KeyValue tmp;
        return decode(&tmp, j, ctx);
    }
};

class ClipSlotType final : public TypeInfo {
  public:
    Kind kind() const override { return Kind::Record; }
    std::string typeName() const override { return "clip"; }
    std::string describe() const override {
        return "an AnimationClip reference \"#id\", a clip {\"length\", \"loop\", \"tracks\"}, or null";
    }
    // Null and strings go to the reference type and leave hasInline false, so get() uses the
    // asset. An object is decoded in place and prepared at once, which means a bad track makes the
    // whole slot fail to decode.
    bool decode(void* dst, const Json& j, DecodeContext& ctx) const override {
        auto& slot = *static_cast<ClipSlot*>(dst);
        slot = ClipSlot();
        if (j.is_null() || j.is_string()) return typeOf<Ref<AnimationClip>>().decode(&slot.asset, j, ctx);
        if (!j.is_object()) return ctx.fail(describe(), j);
        const ClassInfo* info = ClassRegistry::instance().find(typeid(ClipData));
        if (!info) return ctx.failMessage("the clip record is not registered");
        if (!decodeRecord(*info, &slot.inlineClip, j, ctx)) return false;
        slot.hasInline = true;
        return slot.inlineClip.prepare(ctx);
    }
    // An inline clip is written as prepare() left it, with keys in time order and the length
    // filled in, not as it was first typed.
    Json encode(const void* src) const override {
        const auto& slot = *static_cast<const ClipSlot*>(src);
        if (!slot.hasInline) return typeOf<Ref<AnimationClip>>().encode(&slot.asset);
        const ClassInfo* info = ClassRegistry::instance().find(typeid(ClipData));
        return info ? encodeRecord(*info, &slot.inlineClip) : Json();
    }
    // The inline clip is copied by value, so the two slots can change apart; only the asset
    // reference goes through remap.
    void copy(void* dst, const void* src, const Remap& remap) const override {
        auto& d = *static_cast<ClipSlot*>(dst);
        const auto& s = *static_cast<const ClipSlot*>(src);
        d.inlineClip = s.inlineClip;
        d.hasInline = s.hasInline;
        typeOf<Ref<AnimationClip>>().copy(&d.asset, &s.asset, remap);
    }
    // Runs the full decode on a scratch slot, so checking finds the same track and key problems as
    // loading does.
    bool check(const Json& j, DecodeContext& ctx) const override {
        ClipSlot tmp;
        return decode(&tmp, j, ctx);
    }
};

} // namespace

// The static is built on the first call, so the type can be asked for during start-up in whatever
// order, and the reference stays valid afterwards.
const TypeInfo& TypeOf<KeyValue>::get() {
    static const KeyValueType t;
    return t;
}

const TypeInfo& TypeOf<ClipSlot>::get() {
    static const ClipSlotType t;
    return t;
}

void ClipKey::bind(ClassBuilder<ClipKey>& c) {
    c.field("t", &ClipKey::t);
    c.field("v", &ClipKey::v);
}

void ClipTrack::bind(ClassBuilder<ClipTrack>& c) {
    c.field("path", &ClipTrack::path);
    c.field("property", &ClipTrack::property);
    c.field("component", &ClipTrack::component);
    c.field("field", &ClipTrack::field);
    c.field("keys", &ClipTrack::keys);
}

void ClipData::bind(ClassBuilder<ClipData>& c) {
    bindClipFields(c);
}

void AnimationClip::bind(ClassBuilder<AnimationClip>& c) {
    bindClipFields(c);
}

// Accepts exactly one of two spellings: a known short name, or a component with a field. "color"
// and the pair Image with color give the same key, while mixing the two is refused rather than
// letting one win.
bool ClipTrack::resolve(PropertyKey& out, std::string& whyNot) const {
    out = PropertyKey();
    out.path = path;
    if (!property.empty()) {
        if (!component.empty() || !field.empty()) {
            whyNot = "give either \"property\" or \"component\" with \"field\", not both";
            return false;
        }
        for (const Shorthand& s : kShorthands) {
            if (property == s.name) {
                out.property = s.property;
                out.component = s.component;
                out.field = s.field;
                return true;
            }
        }
        whyNot = fmt::format("unknown property \"{}\" (expected localPosition, localEulerAngles, localScale, "
                             "active, alpha, color, textColor or anchoredPosition)",
                             property);
        return false;
    }
    if (component.empty() || field.empty()) {
        whyNot = "a track needs \"property\", or \"component\" with \"field\"";
        return false;
    }
    out.property = AnimProperty::Field;
    out.component = component;
    out.field = field;
    return true;
}

// Stops at the first problem, so after a failure the earlier tracks may already be sorted while
// length is untouched. Running it again on a prepared clip changes nothing.
bool ClipData::prepare(DecodeContext& ctx) {
    if (length < 0) {
        DecodeContext::Scope s(ctx, "length");
        return ctx.failMessage("a clip's length cannot be negative");
    }
    float lastKey = 0;
    for (size_t i = 0; i < tracks.size(); ++i) {
        ClipTrack& track = tracks[i];
        DecodeContext::Scope s(ctx, fmt::format("tracks[{}]", i));
        PropertyKey key;
        std::string why;
        if (!track.resolve(key, why)) return ctx.failMessage(why);
        PropertyShape shape = propertyShape(key, &why);
        if (shape.size == 0) return ctx.failMessage(why);
        // The call to back() below needs at least one key.
        if (track.keys.empty()) return ctx.failMessage("a track needs at least one key");
        for (size_t k = 0; k < track.keys.size(); ++k) {
            // This key hides the PropertyKey of the same name above; the Scope adds its index to
            // the path, giving tracks[0] and then keys[2].
            const ClipKey& key = track.keys[k];
            DecodeContext::Scope ks(ctx, fmt::format("keys[{}]", k));
            if (key.t < 0) return ctx.failMessage("a key's time cannot be negative");
            // A colour may leave out its alpha.
            bool fits = key.v.size == shape.size || (shape.size == 4 && key.v.size == 3);
            if (!fits)
                return ctx.failMessage(fmt::format("expected {} number(s) for \"{}\", got {}", shape.size,
                                                   track.property.empty() ? track.field : track.property,
                                                   key.v.size));
        }
        // Sorted only after the loop, so an index in an error matches the order in the JSON. The
        // sort is stable: two keys at the same time keep their written order, which settles which
        // value comes first in a sudden jump.
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const ClipKey& a, const ClipKey& b) { return a.t < b.t; });
        lastKey = std::max(lastKey, track.keys.back().t);
    }
    // Keys ending at 0.5 give an unset length of 0.5. A positive length is kept even if keys lie
    // beyond it, and a clip with no tracks, or with keys only at 0, stays at 0.
    if (length <= 0) length = lastKey;
    return true;
}

} // namespace candy
