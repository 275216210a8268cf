// Intrusive reference counting for every engine object, and the RefPtr smart pointer that holds them.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

// A fresh object starts with a count of zero: the first RefPtr (or parent, or container) that takes it
// retains it, and it is deleted when the last holder releases it. So wrap a new object in a RefPtr at once
// (`create()` factories do); an object nobody ever retained is never freed.
class Ref {
public:
    Ref() = default;
    Ref(const Ref&) { }
    Ref& operator=(const Ref&) { return *this; }
    virtual ~Ref();

    // Adds one holder.
    void retain() { count_.fetch_add(1, std::memory_order_relaxed); }
    // Drops one holder; deletes the object when it was the last.
    void release();
    // How many holders the object has right now.
    unsigned getReferenceCount() const { return count_.load(std::memory_order_relaxed); }

private:
    std::atomic<unsigned> count_{0};
};

// Shared ownership of a Ref-derived object. Holding one keeps the object alive.
template <class T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) { }
    RefPtr(T* p) : p_(p) { retainHeld(); }
    RefPtr(const RefPtr& o) : p_(o.p_) { retainHeld(); }
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) { }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>> RefPtr(const RefPtr<U>& o) : p_(o.get())
    {
        retainHeld();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    RefPtr(RefPtr<U>&& o) noexcept : p_(o.detach())
    {
    }
    ~RefPtr() { releaseHeld(); }

    RefPtr& operator=(const RefPtr& o)
    {
        reset(o.p_);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept
    {
        if (this != &o) {
            releaseHeld();
            p_ = std::exchange(o.p_, nullptr);
        }
        return *this;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>> RefPtr& operator=(const RefPtr<U>& o)
    {
        reset(o.get());
        return *this;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    RefPtr& operator=(RefPtr<U>&& o) noexcept
    {
        releaseHeld();
        p_ = o.detach();
        return *this;
    }
    RefPtr& operator=(T* p)
    {
        reset(p);
        return *this;
    }
    RefPtr& operator=(std::nullptr_t)
    {
        reset();
        return *this;
    }

    // Holds `p` instead (retaining it before the old object is released, so self-assignment is safe).
    void reset(T* p = nullptr)
    {
        T* old = p_;
        p_ = p;
        retainHeld();
        if (old)
            old->release();
    }
    // Gives up the object without releasing it; the caller takes over the reference.
    T* detach() { return std::exchange(p_, nullptr); }

    // The raw pointer (no ownership passes).
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // Lets a RefPtr stand where a raw pointer is expected (addChild(sprite), runAction(seq)).
    operator T*() const { return p_; }

    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }

private:
    void retainHeld()
    {
        if (p_)
            p_->retain();
    }
    void releaseHeld()
    {
        if (p_)
            p_->release();
    }

    T* p_ = nullptr;
};

// Raw-pointer and nullptr comparisons go through the conversion to T*.
template <class T, class U> bool operator==(const RefPtr<T>& a, const RefPtr<U>& b) { return a.get() == b.get(); }
template <class T, class U> bool operator<(const RefPtr<T>& a, const RefPtr<U>& b)
{
    return std::less<const void*>()(a.get(), b.get());
}

// Builds a new T and hands back its first holder.
template <class T, class... Args> RefPtr<T> makeRef(Args&&... args)
{
    return RefPtr<T>(new T(std::forward<Args>(args)...));
}

// Downcast that keeps ownership; null when the object is not a T.
template <class T, class U> RefPtr<T> refCast(const RefPtr<U>& p) { return RefPtr<T>(dynamic_cast<T*>(p.get())); }

} // namespace engine

template <class T> struct std::hash<engine::RefPtr<T>> {
    size_t operator()(const engine::RefPtr<T>& p) const noexcept { return std::hash<T*>()(p.get()); }
};
