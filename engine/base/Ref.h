#pragma once

// Intrusive reference counting. A new object starts with one reference owned by
// whoever created it; create() factories hand that reference to the autorelease
// pool, which the director drains at the end of every frame. A factory never
// answers null (see createInitialized).

#include <cstdint>
#include <utility>

#include "engine/base/Log.h"

namespace engine {

class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++refs_; }
    /// Drops one reference; deletes the object when none is left.
    void release();
    /// Hands one reference to the current autorelease pool.
    Ref* autorelease();
    unsigned referenceCount() const { return refs_; }

  protected:
    Ref() = default;
    virtual ~Ref() = default;

  private:
    unsigned refs_ = 1;
};

/// Owning smart pointer over Ref: retains on acquire, releases on drop.
template <class T>
class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) {  // NOLINT(google-explicit-constructor): holders read naturally
        if (p_)
            p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~RefPtr() { reset(); }

    // Copy and swap: assigning a pointer to itself keeps its reference.
    RefPtr& operator=(const RefPtr& o) {  // NOLINT(bugprone-unhandled-self-assignment)
        RefPtr(o).swap(*this);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        RefPtr(std::move(o)).swap(*this);
        return *this;
    }
    RefPtr& operator=(T* p) {
        RefPtr(p).swap(*this);
        return *this;
    }

    void reset() {
        if (p_)
            std::exchange(p_, nullptr)->release();
    }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }  // NOLINT(google-explicit-constructor)

  private:
    T* p_ = nullptr;
};

/// Autoreleases a new object once its init has run and hands it back. Never
/// null: bad input is each init's to replace with a placeholder and log, so an
/// init that still fails is a fault in the code. It is soft-asserted and the
/// object comes back as far as its init got, at least a bare one of its kind.
template <class T>
T* autoreleaseInitialized(T* obj, bool initialized) {
    softAssert(initialized, "create: an init failed");
    obj->autorelease();
    return obj;
}

/// Creates a T, runs init on it (a callable taking the T&) and autoreleases it.
template <class T, class Init>
T* createInitialized(Init&& init) {
    T* obj = new T();
    return autoreleaseInitialized(obj, std::forward<Init>(init)(*obj));
}

/// Creates a T, runs its init(args...) and autoreleases it.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* obj = new T();
    return autoreleaseInitialized(obj, obj->init(std::forward<Args>(args)...));
}

}  // namespace engine
