#pragma once
// One registry of every class that level data, action lists and play scripts can name:
// components, assets and plain records, each with its fields and callable operations.
//
// A class declares its interface in one static function beside it:
//
//   void DirectorLevel1::bind(ClassBuilder<DirectorLevel1>& c) {
//       c.field("GameActors", &DirectorLevel1::GameActors);
//       c.op("GiveCandy", &DirectorLevel1::GiveCandy, {"cand"});
//   }
//
// and is registered once by name: registry.add<DirectorLevel1>("DirectorLevel1").

#include "engine/scene/SceneKeys.hpp"
#include "engine/scene/TypeInfo.hpp"

#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <typeindex>
#include <utility>

namespace candy {

struct FieldInfo {
    std::string name;
    const TypeInfo* type = nullptr;
    // Direct storage of the field inside the object (null for properties).
    std::function<void*(void*)> access;
    // Properties: read and write through the class's own functions, which validate.
    std::function<Json(const void*)> get;
    std::function<bool(void*, const Json&, DecodeContext&)> set;
    // Properties: copies the value from one object to another as its own type (not through
    // JSON), so that references in it survive and are remapped like a stored field's.
    std::function<void(void* dst, const void* src, const Remap&)> copyValue;
    // Properties, without JSON: the value as the field's own C++ type (animation writes these
    // every frame). The setter's refusal leaves the value as it was and gives false.
    std::function<void(const void* obj, void* value)> getValue;
    std::function<bool(void* obj, const void* value)> setValue;

    Json read(const void* obj) const;
    bool write(void* obj, const Json& value, DecodeContext& ctx) const;
    // Copies this field of `src` into `dst`, mapping references through `remap`.
    void copy(void* dst, const void* src, const Remap& remap) const;
};

struct OpInfo {
    std::string name;
    std::vector<std::string> argNames;
    std::vector<const TypeInfo*> argTypes;
    // Decodes the arguments and calls; the result (or null) comes back as JSON.
    std::function<bool(void* obj, const std::vector<Json>& args, DecodeContext& ctx, Json& result)> call;
    // Decodes the arguments once into `out`, a call that then runs without JSON (action lists).
    using Bound = std::function<void(void* obj)>;
    std::function<bool(const std::vector<Json>& args, DecodeContext& ctx, Bound& out)> bind;
};

class ClassInfo {
  public:
    enum class Kind { Component, Asset, Record };

    std::string name;
    Kind kind = Kind::Component;
    std::type_index type = typeid(void);
    TypeId typeId = TypeIds::kNone; // the class's small id, for look-ups by type
    const ClassInfo* base = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    unsigned handlerMask = kHandlesAll;
    int executionOrder = 0;
    std::function<std::unique_ptr<Behaviour>()> createComponent;
    std::function<std::unique_ptr<Asset>()> createAsset;
    // The class's own pointer inside an object of it (components and assets).
    std::function<void*(Object*)> fromObject;
    // Whole-object checks run once level data has set every field: an error text, or "".
    std::vector<std::function<std::string(const void*)>> checks;

    const FieldInfo* field(std::string_view n) const;
    const OpInfo* op(std::string_view n) const;
    // Fields of the class and its bases, bases first.
    std::vector<const FieldInfo*> allFields() const;
    // Calls f(const FieldInfo&) for each of them, in the same order, without making the list.
    template <class F> void forEachField(F&& f) const {
        if (base) base->forEachField(f);
        for (const FieldInfo& field : fields)
            f(field);
    }
    bool isA(const ClassInfo* other) const;
};

template <class T> class ClassBuilder {
  public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    template <class M, class C> ClassBuilder& field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "field of another class");
        FieldInfo f;
        f.name = std::move(name);
        f.type = &typeOf<M>();
        f.access = [member](void* obj) -> void* { return &(static_cast<T*>(obj)->*member); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A field read and written through functions; the setter returns an error text or "".
    template <class V>
    ClassBuilder& property(std::string name, std::function<V(const T&)> getter,
                           std::function<std::string(T&, const V&)> setter) {
        FieldInfo f;
        f.name = name;
        f.type = &typeOf<V>();
        f.get = [getter](const void* obj) {
            V v = getter(*static_cast<const T*>(obj));
            return typeOf<V>().encode(&v);
        };
        f.set = [setter, name](void* obj, const Json& j, DecodeContext& ctx) {
            V v{};
            if (!typeOf<V>().decode(&v, j, ctx)) return false;
            std::string err = setter(*static_cast<T*>(obj), v);
            if (!err.empty()) return ctx.failMessage(name + ": " + err);
            return true;
        };
        // A property the class refuses to take (state it sets itself) is left as the copy has it.
        f.copyValue = [getter, setter](void* dst, const void* src, const Remap& remap) {
            V from = getter(*static_cast<const T*>(src));
            V to{};
            typeOf<V>().copy(&to, &from, remap);
            setter(*static_cast<T*>(dst), to);
        };
        f.getValue = [getter](const void* obj, void* value) {
            *static_cast<V*>(value) = getter(*static_cast<const T*>(obj));
        };
        f.setValue = [setter](void* obj, const void* value) {
            return setter(*static_cast<T*>(obj), *static_cast<const V*>(value)).empty();
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <class R, class C, class... A>
    ClassBuilder& op(std::string name, R (C::*fn)(A...), std::vector<std::string> argNames = {}) {
        return addOp<R, C, A...>(std::move(name), fn, std::move(argNames));
    }

    // Read-only operations (getters) register the same way.
    template <class R, class C, class... A>
    ClassBuilder& op(std::string name, R (C::*fn)(A...) const, std::vector<std::string> argNames = {}) {
        return addOp<R, C, A...>(std::move(name), fn, std::move(argNames));
    }

    // A check of the whole object once level data has set its fields (a list shorter than the
    // class needs, say); it returns what was expected, or "" when all is well.
    ClassBuilder& check(std::function<std::string(const T&)> test) {
        info_.checks.push_back([test](const void* obj) { return test(*static_cast<const T*>(obj)); });
        return *this;
    }

    // Fields and operations of a registered base class apply to this class too.
    template <class B> ClassBuilder& inherits();

    ClassInfo& info() { return info_; }

  private:
    template <class R, class C, class... A, class F>
    ClassBuilder& addOp(std::string name, F fn, std::vector<std::string> argNames) {
        static_assert(std::is_base_of_v<C, T>, "operation of another class");
        OpInfo o;
        o.name = std::move(name);
        o.argNames = std::move(argNames);
        o.argTypes = {&typeOf<std::decay_t<A>>()...};
        o.call = [fn](void* obj, const std::vector<Json>& args, DecodeContext& ctx, Json& result) {
            return invokeOp<R, C, std::decay_t<A>...>(static_cast<T*>(obj), fn, args, ctx, result,
                                                      std::index_sequence_for<A...>{});
        };
        // An operation that may change its arguments gets fresh copies at every call.
        constexpr bool changesArgs =
            ((std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>) || ...);
        o.bind = [fn](const std::vector<Json>& args, DecodeContext& ctx, OpInfo::Bound& out) {
            return bindOp<changesArgs, std::decay_t<A>...>(fn, args, ctx, out,
                                                           std::index_sequence_for<A...>{});
        };
        info_.ops.push_back(std::move(o));
        return *this;
    }

    template <class... D, size_t... I>
    static bool decodeArgs(std::tuple<D...>& values, const std::vector<Json>& args, DecodeContext& ctx,
                           std::index_sequence<I...>) {
        if (args.size() != sizeof...(D)) {
            return ctx.failMessage("expected " + std::to_string(sizeof...(D)) + " argument(s), got " +
                                   std::to_string(args.size()));
        }
        bool ok = true;
        ((ok = ok && decodeArg(std::get<I>(values), args[I], ctx, I)), ...);
        return ok;
    }

    template <bool changesArgs, class... D, class F, size_t... I>
    static bool bindOp(F fn, const std::vector<Json>& args, DecodeContext& ctx, OpInfo::Bound& out,
                       std::index_sequence<I...> seq) {
        std::tuple<D...> values{};
        if (!decodeArgs(values, args, ctx, seq)) return false;
        out = [fn, values](void* obj) {
            if constexpr (changesArgs) {
                std::tuple<D...> fresh = values;
                (static_cast<T*>(obj)->*fn)(std::get<I>(fresh)...);
            } else {
                (static_cast<T*>(obj)->*fn)(std::get<I>(values)...);
            }
        };
        return true;
    }

    template <class R, class C, class... D, class F, size_t... I>
    static bool invokeOp(T* obj, F fn, const std::vector<Json>& args, DecodeContext& ctx, Json& result,
                         std::index_sequence<I...> seq) {
        std::tuple<D...> values{};
        if (!decodeArgs(values, args, ctx, seq)) return false;
        if constexpr (std::is_void_v<R>) {
            (obj->*fn)(std::get<I>(values)...);
            result = nullptr;
        } else {
            R r = (obj->*fn)(std::get<I>(values)...);
            result = typeOf<std::decay_t<R>>().encode(&r);
        }
        return true;
    }
    template <class D> static bool decodeArg(D& out, const Json& j, DecodeContext& ctx, size_t i) {
        DecodeContext::Scope s(ctx, "args[" + std::to_string(i) + "]");
        return typeOf<D>().decode(&out, j, ctx);
    }

    ClassInfo& info_;
};

// The registry is the one table of the process, on purpose: it describes the program's classes
// (C++ types, which are process-wide themselves), not the state of a world. It is filled once at
// start-up, before any world runs, and only read afterwards, so every world (and every test)
// sees the same classes and none can leave anything behind in it for the next. The top-level keys
// of scene files that modules handle (SceneKeys.hpp) are kept here for the same reason.
class ClassRegistry {
  public:
    static ClassRegistry& instance();

    template <class T> ClassInfo& add(std::string name);
    template <class T> ClassInfo& addRecord(std::string name);
    template <class E> void addEnum(std::string name, std::vector<std::pair<std::string, E>> members);

    const ClassInfo* find(std::string_view name) const;
    const ClassInfo* find(std::type_index type) const;
    const EnumInfo* findEnum(std::type_index type) const;
    const EnumInfo* findEnum(std::string_view name) const;
    std::vector<const ClassInfo*> all() const;
    std::vector<const EnumInfo*> allEnums() const;

    // Creates a registered component and attaches it to the node (running its handlers if
    // the node is active).
    Behaviour* addComponent(Node& node, const ClassInfo& info) const;
    std::unique_ptr<Behaviour> createComponent(const ClassInfo& info) const;

  private:
    ClassRegistry();
    ClassInfo& make(std::string name, std::type_index type);

  public:
    // The component's class, and its id where the class is the component's own.
    static void setClassOf(Behaviour& b, const ClassInfo& info) {
        b.class_ = &info;
        if (info.type == typeid(b)) b.type_ = info.typeId;
    }
    static void setClassOf(Asset& a, const ClassInfo& info) { a.class_ = &info; }

  private:
    const ClassInfo* behaviourInfo_ = nullptr;
    std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> byName_;
    std::map<std::type_index, ClassInfo*> byType_;
    std::map<std::type_index, std::unique_ptr<EnumInfo>> enums_;

  public:
    // Scene-file keys (see SceneKeys.hpp); registering a key twice keeps the first.
    void addSceneKey(std::string key, SceneKeyHandler handler) {
        sceneKeys_.emplace(std::move(key), std::move(handler));
    }
    const std::map<std::string, SceneKeyHandler, std::less<>>& sceneKeys() const { return sceneKeys_; }

  private:
    std::map<std::string, SceneKeyHandler, std::less<>> sceneKeys_;
};

template <class T> ClassInfo& ClassRegistry::add(std::string name) {
    ClassInfo& info = make(std::move(name), typeid(T));
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        info.kind = ClassInfo::Kind::Component;
        if (!info.base && behaviourInfo_ && info.type != typeid(Behaviour)) info.base = behaviourInfo_;
        info.handlerMask = handlerMaskOf<T>();
        info.executionOrder = executionOrderOf<T>();
        // An abstract base (the collision volume, say) is registered for its fields only.
        if constexpr (!std::is_abstract_v<T>)
            info.createComponent = [] { return std::unique_ptr<Behaviour>(new T()); };
    } else {
        static_assert(std::is_base_of_v<Asset, T>,
                      "register components and assets with add, records with addRecord");
        info.kind = ClassInfo::Kind::Asset;
        info.createAsset = [] { return std::unique_ptr<Asset>(new T()); };
    }
    info.fromObject = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
    if constexpr (requires(ClassBuilder<T> & b) { T::bind(b); }) {
        ClassBuilder<T> b(info);
        T::bind(b);
    }
    return info;
}

template <class T> ClassInfo& ClassRegistry::addRecord(std::string name) {
    ClassInfo& info = make(std::move(name), typeid(T));
    info.kind = ClassInfo::Kind::Record;
    ClassBuilder<T> b(info);
    T::bind(b);
    return info;
}

template <class E>
void ClassRegistry::addEnum(std::string name, std::vector<std::pair<std::string, E>> members) {
    // Registering again replaces the members in place: types keep pointers to the description.
    auto& info = enums_[typeid(E)];
    if (!info) info = std::make_unique<EnumInfo>();
    info->name = std::move(name);
    info->members.clear();
    for (auto& [n, v] : members)
        info->members.emplace_back(n, static_cast<int>(v));
}

template <class T> template <class B> ClassBuilder<T>& ClassBuilder<T>::inherits() {
    static_assert(std::is_base_of_v<B, T>);
    if (const ClassInfo* b = ClassRegistry::instance().find(typeid(B))) info_.base = b;
    return *this;
}

// ---- record and enumeration field types ----

const ClassInfo* findRecordInfo(std::type_index type);
bool decodeRecord(const ClassInfo& info, void* dst, const Json& j, DecodeContext& ctx);
Json encodeRecord(const ClassInfo& info, const void* src);
void copyRecord(const ClassInfo& info, void* dst, const void* src, const Remap& remap);

template <class T> class RecordType final : public TypeInfo {
  public:
    Kind kind() const override { return Kind::Record; }
    const ClassInfo* record() const override {
        // Looked up once: a registered class stays as it is for the run.
        const ClassInfo* info = info_.load(std::memory_order_relaxed);
        if (!info && (info = findRecordInfo(typeid(T)))) info_.store(info, std::memory_order_relaxed);
        return info;
    }
    std::string describe() const override {
        const ClassInfo* r = record();
        return r ? "a " + r->name + " object" : "an object";
    }
    bool decode(void* dst, const Json& j, DecodeContext& ctx) const override {
        const ClassInfo* r = record();
        return r ? decodeRecord(*r, dst, j, ctx) : ctx.failMessage("record type is not registered");
    }
    Json encode(const void* src) const override {
        const ClassInfo* r = record();
        return r ? encodeRecord(*r, src) : Json();
    }
    void copy(void* dst, const void* src, const Remap& remap) const override {
        if (const ClassInfo* r = record()) copyRecord(*r, dst, src, remap);
    }
    bool check(const Json& j, DecodeContext& ctx) const override {
        T tmp{};
        return decode(&tmp, j, ctx);
    }

  private:
    mutable std::atomic<const ClassInfo*> info_{nullptr};
};

template <class T> struct TypeOf {
    static const TypeInfo& get() {
        if constexpr (std::is_enum_v<T>) {
            static const EnumType<T> t;
            return t;
        } else {
            static const RecordType<T> t;
            return t;
        }
    }
};

} // namespace candy
