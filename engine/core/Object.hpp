#pragma once
// Scene objects (nodes, components, assets) and the weak handles that other objects keep.
//
// A Ref<T> never dangles: once its object is destroyed it reads as none. The handle shares a
// small life token with the object; all of this runs on the main thread, so the counts are plain.

#include <cstdint>
#include <string>
#include <type_traits>

namespace candy {

class ClassInfo;

using ObjectId = std::uint64_t;

struct LifeToken {
    class Object* object;
    std::uint32_t refs;
};

class Object {
  public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId id() const { return id_; }
    LifeToken* lifeToken() const { return token_; }
    // The registered class of this object, or null for classes built only in code.
    virtual const ClassInfo* classInfo() const { return nullptr; }

  private:
    ObjectId id_;
    LifeToken* token_;
};

namespace detail {
inline void retain(LifeToken* t) {
    if (t) ++t->refs;
}
void release(LifeToken* t);
} // namespace detail

template <class T> class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : token_(object ? static_cast<const Object*>(object)->lifeToken() : nullptr) {
        detail::retain(token_);
    }
    Ref(const Ref& o) : token_(o.token_) { detail::retain(token_); }
    Ref(Ref&& o) noexcept : token_(o.token_) { o.token_ = nullptr; }
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& o) : Ref(o.get()) {}
    ~Ref() { detail::release(token_); }

    Ref& operator=(const Ref& o) {
        if (token_ != o.token_) {
            detail::retain(o.token_);
            detail::release(token_);
            token_ = o.token_;
        }
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            detail::release(token_);
            token_ = o.token_;
            o.token_ = nullptr;
        }
        return *this;
    }

    T* get() const {
        return token_ && token_->object ? static_cast<T*>(static_cast<Object*>(token_->object)) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { *this = Ref(); }

  private:
    LifeToken* token_ = nullptr;
};

// Checked down-cast for handles whose static type is a base class.
template <class T, class U> T* refCast(const Ref<U>& r) {
    return dynamic_cast<T*>(r.get());
}

} // namespace candy
