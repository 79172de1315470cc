#pragma once
// Reflection of field types: how a value of a registered field is read from level data (JSON),
// written back, copied with reference remapping, and walked by play-script selectors.

#include "engine/core/Asset.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Node.hpp"
#include "engine/core/Object.hpp"

#include <atomic>
#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace candy {

using Json = nlohmann::json;
class ClassInfo;
struct EnumInfo;

// Where in a level file a value came from, and the first error met while decoding it.
class DecodeContext {
  public:
    // Put at the head of each error text.
    std::string file;
    // May be left empty; then each "#id" reference fails to decode, as it does when this returns
    // null.
    std::function<Object*(std::string_view id)> resolveId; // "#id" without the '#'

    // A segment of the path: its pieces joined ("children[2]" from "children", "[2]" is two
    // segments); the texts are copied into storage kept from earlier segments, so that a path
    // rebuilt for every field allocates nothing once the context has seen its longest one.
    void push(std::string_view segment) { push({segment}); }
    void push(std::initializer_list<std::string_view> pieces);
    void pushIndex(size_t index); // "[index]"
    // Lowers the depth only and leaves the string in place for reuse. Each pop must match one
    // push, since the unsigned depth would wrap below zero.
    void pop() { --depth_; }
    std::string path() const;
    // Records the first failure: "<file>: <path>: expected <expected>, got <value>".
    bool fail(std::string_view expected, const Json& got);
    // Like fail, but with the caller's whole message instead of the expected and got parts; a
    // later failure does not replace the first.
    bool failMessage(std::string_view message);
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    // Keeps a segment on the path for the length of a block, so that early returns on failure pop
    // it too. It cannot be copied, because the copy's destructor would pop a second time.
    struct Scope {
        Scope(DecodeContext& c, std::string_view seg) : ctx(c) { ctx.push(seg); }
        Scope(DecodeContext& c, std::initializer_list<std::string_view> pieces) : ctx(c) { ctx.push(pieces); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope() { ctx.pop(); }
        DecodeContext& ctx;
    };
    // The same pairing for a list index.
    struct IndexScope {
        IndexScope(DecodeContext& c, size_t index) : ctx(c) { ctx.pushIndex(index); }
        IndexScope(const IndexScope&) = delete;
        IndexScope& operator=(const IndexScope&) = delete;
        ~IndexScope() { ctx.pop(); }
        DecodeContext& ctx;
    };

  private:
    // The returned reference lasts only until the vector next grows, so fill it before pushing
    // again.
    std::string& nextSegment();
    std::vector<std::string> path_; // the first depth_ are the path; the rest keep their storage
    size_t depth_ = 0;
    // Empty means no failure so far. Nothing here clears it, so a context that has failed stays
    // failed and ignores later errors.
    std::string error_;
};

// Maps an object of a copied template to its copy (or returns it unchanged).
using Remap = std::function<Object*(Object*)>;

class TypeInfo {
  public:
    enum class Kind {
        Bool,
        Int,
        Float,
        String,
        Vector2,
        Vector3,
        Color,
        Enum,
        NodeRef,
        ComponentRef,
        AssetRef,
        List,
        Record,
        Double
    };
    virtual ~TypeInfo() = default;
    virtual Kind kind() const = 0;
    virtual std::string describe() const = 0;
    virtual bool decode(void* dst, const Json& j, DecodeContext& ctx) const = 0;
    virtual Json encode(const void* src) const = 0;
    virtual void copy(void* dst, const void* src, const Remap& remap) const = 0;
    // Whether a value would decode, without keeping it (used to check action-list arguments at load).
    virtual bool check(const Json& j, DecodeContext& ctx) const = 0;
    // A short name of the type for the class registry's description: bool, int, float, string,
    // Vector2, Vector3, Color, enum<Name>, ref<Node>, ref<Class>, list<T>, record<Name> (worked out
    // from the kind), or a name of the type's own.
    virtual std::string typeName() const;
    // References to components and assets: the class referred to (null when it is not registered).
    virtual const ClassInfo* referredClass() const { return nullptr; }

    // Lists
    virtual const TypeInfo* elementType() const { return nullptr; }
    // The defaults make any type that is not a list look like an empty one.
    virtual size_t listSize(const void*) const { return 0; }
    virtual void* listElement(void*, size_t) const { return nullptr; }
    // Records
    virtual const ClassInfo* record() const { return nullptr; }
    // References
    virtual Object* refTarget(const void*) const { return nullptr; }
    // Enumerations
    virtual const EnumInfo* enumInfo() const { return nullptr; }
};

// Both lookups scan members from the front, so if two names share a value, nameOf gives the one
// listed first.
struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> members;
    const char* nameOf(int value) const;
    bool valueOf(std::string_view name, int& out) const;
};

// Text of a reference for logs and dumps: the node's path, with the component class after a '/'.
std::string describeObject(const Object* o);

// Has no general definition, so using a field type without a specialisation fails at compile time.
template <class T> struct TypeOf;
template <class T> const TypeInfo& typeOf() {
    return TypeOf<T>::get();
}

// ---- scalars ----

bool decodeValue(bool& v, const Json& j, DecodeContext& ctx);
bool decodeValue(int& v, const Json& j, DecodeContext& ctx);
bool decodeValue(float& v, const Json& j, DecodeContext& ctx);
bool decodeValue(double& v, const Json& j, DecodeContext& ctx);
bool decodeValue(std::string& v, const Json& j, DecodeContext& ctx);
bool decodeValue(Vector2& v, const Json& j, DecodeContext& ctx);
bool decodeValue(Vector3& v, const Json& j, DecodeContext& ctx);
bool decodeValue(Color& v, const Json& j, DecodeContext& ctx);
Json encodeValue(bool v);
Json encodeValue(int v);
Json encodeValue(float v);
Json encodeValue(double v);
Json encodeValue(const std::string& v);
Json encodeValue(Vector2 v);
Json encodeValue(Vector3 v);
Json encodeValue(Color v);

template <class T, TypeInfo::Kind K> class ScalarType final : public TypeInfo {
  public:
    // Keeps the pointer without copying the text, so it must outlive this object; string literals
    // do.
    explicit ScalarType(const char* what) : what_(what) {}
    Kind kind() const override { return K; }
    std::string describe() const override { return what_; }
    bool decode(void* dst, const Json& j, DecodeContext& ctx) const override {
        return decodeValue(*static_cast<T*>(dst), j, ctx);
    }
    Json encode(const void* src) const override { return encodeValue(*static_cast<const T*>(src)); }
    void copy(void* dst, const void* src, const Remap&) const override {
        *static_cast<T*>(dst) = *static_cast<const T*>(src);
    }
    // Decodes into a temporary, so a value passes or fails here with the same error as in a real
    // decode.
    bool check(const Json& j, DecodeContext& ctx) const override {
        T tmp{};
        return decode(&tmp, j, ctx);
    }

  private:
    const char* what_;
};

#define CANDY_SCALAR_TYPE(T, K, WHAT)                                                                        \
    template <> struct TypeOf<T> {                                                                           \
        static const TypeInfo& get() {                                                                       \
            static const ScalarType<T, TypeInfo::Kind::K> t(WHAT);                                           \
            return t;                                                                                        \
        }                                                                                                    \
    };
CANDY_SCALAR_TYPE(bool, Bool, "true or false")
CANDY_SCALAR_TYPE(int, Int, "a whole number")
CANDY_SCALAR_TYPE(float, Float, "a number")
CANDY_SCALAR_TYPE(double, Double, "a number")
CANDY_SCALAR_TYPE(std::string, String, "a text")
CANDY_SCALAR_TYPE(Vector2, Vector2, "a vector [x, y]")
CANDY_SCALAR_TYPE(Vector3, Vector3, "a vector [x, y, z]")
CANDY_SCALAR_TYPE(Color, Color, "a colour [r, g, b, a] or \"#rrggbb\"")
#undef CANDY_SCALAR_TYPE

// ---- enumerations ----

const EnumInfo* findEnumInfo(std::type_index type);
// A member given by its name or by its integer value; false when it names no member.
bool decodeEnumValue(const EnumInfo& info, const Json& j, int& out);

// Stores members by value but reads and writes them by name where the registered description
// allows it.
template <class E> class EnumType final : public TypeInfo {
  public:
    Kind kind() const override { return Kind::Enum; }
    const EnumInfo* enumInfo() const override {
        // Looked up once: registering the enumeration again changes the description in place.
        const EnumInfo* info = info_.load(std::memory_order_relaxed);
        // A failed lookup is not remembered, so an enumeration registered after the first query is
        // still found.
        if (!info && (info = findEnumInfo(typeid(E)))) info_.store(info, std::memory_order_relaxed);
        return info;
    }
    // For an enumeration Side with members Left and Right this gives "one of Side (Left, Right)".
    std::string describe() const override {
        const EnumInfo* info = enumInfo();
        if (!info) return "an enumeration member";
        std::string s = "one of " + info->name + " (";
        for (size_t i = 0; i < info->members.size(); ++i)
            s += (i ? ", " : "") + info->members[i].first;
        return s + ")";
    }
    // An enumeration that is not registered cannot be decoded at all, not even from a number.
    bool decode(void* dst, const Json& j, DecodeContext& ctx) const override {
        const EnumInfo* info = enumInfo();
        int v = 0;
        if (info && decodeEnumValue(*info, j, v)) {
            *static_cast<E*>(dst) = static_cast<E>(v);
            return true;
        }
        return ctx.fail(describe(), j);
    }
    // Falls back to the plain number when the value has no member name or the enumeration is not
    // registered.
    Json encode(const void* src) const override {
        int v = static_cast<int>(*static_cast<const E*>(src));
        const EnumInfo* info = enumInfo();
        const char* n = info ? info->nameOf(v) : nullptr;
        return n ? Json(n) : Json(v);
    }
    void copy(void* dst, const void* src, const Remap&) const override {
        *static_cast<E*>(dst) = *static_cast<const E*>(src);
    }
    bool check(const Json& j, DecodeContext& ctx) const override {
        E tmp{};
        return decode(&tmp, j, ctx);
    }

  private:
    // Mutable because the lookup happens inside const methods of a shared object, and atomic
    // because several threads may use that object.
    mutable std::atomic<const EnumInfo*> info_{nullptr};
};

// ---- references ----

const ClassInfo* findClassInfo(std::type_index type);

class RefTypeBase : public TypeInfo {
  public:
    Json encode(const void* src) const override;
    Object* refTarget(const void* src) const override { return get(src); }
    // A reference to an object inside the copied template ends up at its copy, while one that
    // points outside stays as it was. The remap is not called for a null reference.
    void copy(void* dst, const void* src, const Remap& remap) const override {
        Object* o = get(src);
        set(dst, o ? remap(o) : nullptr);
    }
    bool decode(void* dst, const Json& j, DecodeContext& ctx) const override;
    // This and set are the only steps that need the concrete Ref<T>; encode, decode and copy work
    // on plain Object pointers through them.
    virtual Object* get(const void* src) const = 0;
    virtual void set(void* dst, Object* o) const = 0;
    // Accepts the object a "#id" or "#id/ClassName" names, or returns null.
    virtual Object* accept(Object* named, std::string_view className) const = 0;
};

template <class T> class RefType final : public RefTypeBase {
  public:
    Kind kind() const override {
        if constexpr (std::is_base_of_v<Node, T>)
            return Kind::NodeRef;
        else if constexpr (std::is_base_of_v<Asset, T>)
            return Kind::AssetRef;
        else
            return Kind::ComponentRef;
    }
    std::string describe() const override;
    Object* get(const void* src) const override { return static_cast<const Ref<T>*>(src)->get(); }
    void set(void* dst, Object* o) const override {
        *static_cast<Ref<T>*>(dst) = Ref<T>(dynamic_cast<T*>(o));
    }
    Object* accept(Object* named, std::string_view className) const override;
    bool check(const Json& j, DecodeContext& ctx) const override {
        Ref<T> tmp;
        return decode(&tmp, j, ctx);
    }
    const ClassInfo* referredClass() const override {
        if constexpr (std::is_base_of_v<Node, T>)
            return nullptr;
        else
            return findClassInfo(typeid(T));
    }
};

std::string describeComponentRef(std::type_index type);
Object* findComponentOn(Node& node, std::string_view className, const std::function<bool(Behaviour*)>& isT);

template <class T> std::string RefType<T>::describe() const {
    if constexpr (std::is_base_of_v<Node, T>)
        return "a node reference \"#id\" or null";
    else if constexpr (std::is_base_of_v<Asset, T>)
        return "an asset reference \"#id\" or null";
    else
        return describeComponentRef(typeid(T));
}

// Only component references may carry a class name; for nodes and assets "#id/Name" is refused.
// Null makes decode report the expected form.
template <class T> Object* RefType<T>::accept(Object* named, std::string_view className) const {
    if constexpr (std::is_base_of_v<Node, T>) {
        return className.empty() ? dynamic_cast<Node*>(named) : nullptr;
    } else if constexpr (std::is_base_of_v<Asset, T>) {
        return className.empty() ? dynamic_cast<T*>(named) : nullptr;
    } else {
        // An id that names a node stands for a component on it: "#door/Button" takes the first
        // component of door that is a T and whose class is or derives from Button. Without a class
        // name the first T is taken.
        if (auto* n = dynamic_cast<Node*>(named))
            return findComponentOn(*n, className,
                                   [](Behaviour* b) { return dynamic_cast<T*>(b) != nullptr; });
        // The id may also name the component itself, and then a class name is not accepted.
        return className.empty() ? dynamic_cast<T*>(named) : nullptr;
    }
}

template <class T> struct TypeOf<Ref<T>> {
    static const TypeInfo& get() {
        static const RefType<T> t;
        return t;
    }
};

// ---- lists ----

template <class T> class ListType final : public TypeInfo {
  public:
    Kind kind() const override { return Kind::List; }
    // Built from the element's own text, so nested lists read "a list of a list of a whole
    // number".
    std::string describe() const override { return "a list of " + typeOf<T>().describe(); }
    const TypeInfo* elementType() const override { return &typeOf<T>(); }
    size_t listSize(const void* v) const override { return static_cast<const std::vector<T>*>(v)->size(); }
    // Points into the vector's storage, so the pointer is lost when the list is resized. An index
    // past the end gives null.
    void* listElement(void* v, size_t i) const override {
        auto& vec = *static_cast<std::vector<T>*>(v);
        return i < vec.size() ? static_cast<void*>(&vec[i]) : nullptr;
    }
    bool decode(void* dst, const Json& j, DecodeContext& ctx) const override {
        if (!j.is_array()) return ctx.fail(describe(), j);
        // Filled apart from the target and moved in at the end, so a bad element leaves the old
        // list whole.
        std::vector<T> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            // Puts the index on the path while its element is read, so a bad third entry of
            // "steps" is reported under "steps[2]".
            DecodeContext::IndexScope s(ctx, i);
            if (!typeOf<T>().decode(&out[i], j[i], ctx)) return false;
        }
        *static_cast<std::vector<T>*>(dst) = std::move(out);
        return true;
    }
    Json encode(const void* src) const override {
        Json a = Json::array();
        for (auto& e : *static_cast<const std::vector<T>*>(src))
            a.push_back(typeOf<T>().encode(&e));
        return a;
    }
    // Copies element by element rather than assigning the vector, because references inside the
    // elements must pass through remap. Extra elements of the target are dropped by the resize.
    void copy(void* dst, const void* src, const Remap& remap) const override {
        auto& s = *static_cast<const std::vector<T>*>(src);
        auto& d = *static_cast<std::vector<T>*>(dst);
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i)
            typeOf<T>().copy(&d[i], &s[i], remap);
    }
    bool check(const Json& j, DecodeContext& ctx) const override {
        std::vector<T> tmp;
        return decode(&tmp, j, ctx);
    }
};

// Resolves recursively: a vector of Ref<T> gets a ListType whose elements use RefType<T>. Elements
// must be addressable, so std::vector<bool> does not compile here.
template <class T> struct TypeOf<std::vector<T>> {
    static const TypeInfo& get() {
        static const ListType<T> t;
        return t;
    }
};

// ---- records (plain structs with a static bind) and enumerations: see ClassRegistry.hpp ----

} // namespace candy
